/*
 * Checks materials, meshes and content templates from the outside: property defaults, the shader
 * fallback, the copies a renderer makes of its material and mesh, primitive sizes, and templates
 * that build or are rejected. Tests that create nodes or search the log make a HeadlessHarness
 * first, and the template tests also call RegisterScene3dComponents before parsing.
 */
#include "engine/scene3d/material.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/content/content_template.h"
#include "engine/core/node.h"
#include "engine/scene3d/animator.h"
#include "engine/scene3d/material_library.h"
#include "engine/scene3d/mesh_renderer.h"
#include "engine/scene3d/scene3d_registration.h"
#include "engine/testing/headless_harness.h"

namespace engine {
namespace {

TEST(Material, PropertiesReadBackAndUnsetOnesGiveTheDefaults) {
  Material m(shaders::kGrid, "Grid");
  m.SetFloat("_TilesAllAlpha", 0.4f);
  m.SetInt("_TilesAllYesNo", 1);
  m.SetVector("_TilePlaceCoordinates", {3, 4, 0, 0});
  m.SetColor("_AllowedColor", {0, 1, 0, 0.5f});
  m.SetTextureScale("_MainTex", {1, 6.5f});
  m.SetTextureOffset("_MainTex", {0, 0.25f});
  EXPECT_FLOAT_EQ(m.GetFloat("_TilesAllAlpha"), 0.4f);
  EXPECT_EQ(m.GetInt("_TilesAllYesNo"), 1);
  EXPECT_EQ(m.GetVector("_TilePlaceCoordinates"), (Vector4{3, 4, 0, 0}));
  EXPECT_EQ(m.GetColor("_AllowedColor"), (Color{0, 1, 0, 0.5f}));
  EXPECT_EQ(m.mainTextureScale(), (Vector2{1, 6.5f}));
  EXPECT_EQ(m.GetTextureOffset("_MainTex"), (Vector2{0, 0.25f}));
  // These names were never written, so the reads must give the fallbacks. HasProperty is asked
  // last, after GetFloat on the same name, to catch a getter that inserts an entry while reading.
  EXPECT_FLOAT_EQ(m.GetFloat("_TileAlpha"), 0);
  EXPECT_EQ(m.GetTextureScale("_Other"), (Vector2{1, 1}));
  EXPECT_EQ(m.color(), Color::white());
  EXPECT_FALSE(m.HasProperty("_TileAlpha"));
}

TEST(Material, AnUnknownShaderIsLoggedAndDrawnUnlit) {
  HeadlessHarness h;
  // Made after the harness, whose log is searched below for the error that SetShader writes from
  // the constructor.
  Material m("Custom/Toon", "Toon");
  EXPECT_EQ(m.shader(), shaders::kUnlitColor);
  EXPECT_TRUE(h.LogContains("unknown shader \"Custom/Toon\""));
}

TEST(Material, TheRenderersCopyLeavesTheSharedMaterialAlone) {
  HeadlessHarness h;
  auto shared = std::make_shared<Material>(shaders::kLitColor, "Team");
  shared->SetColor({1, 0, 0});
  shared->SetFloat("_Glow", 0.5f);
  auto* a = Node::Create("A")->AddComponent<MeshRenderer>();
  auto* b = Node::Create("B")->AddComponent<MeshRenderer>();
  a->SetSharedMaterial(shared);
  b->SetSharedMaterial(shared);

  // The first material() call makes the copy. From here a draws with it, while b still draws with
  // the shared object, which is why b is compared by pointer and a by colour.
  Material* own = a->material();
  own->SetColor({0, 0, 1});
  own->SetFloat("_Glow", 2);
  EXPECT_EQ(shared->color(), Color::red());
  EXPECT_FLOAT_EQ(shared->GetFloat("_Glow"), 0.5f);
  EXPECT_EQ(a->drawnMaterial()->color(), Color::blue());
  EXPECT_EQ(b->drawnMaterial(), shared.get());
  EXPECT_EQ(a->material(), own);  // made once
  EXPECT_EQ(own->name(), "Team (Instance)");

  shared->SetFloat("_Glow", 1);  // the shared one reaches every renderer without a copy
  EXPECT_FLOAT_EQ(b->drawnMaterial()->GetFloat("_Glow"), 1);
  EXPECT_FLOAT_EQ(a->drawnMaterial()->GetFloat("_Glow"), 2);

  // A copy of the renderer gets a copy of its own material, not the same one.
  Node* clone = Node::Instantiate(*a->node());
  auto* c = clone->GetComponent<MeshRenderer>();
  EXPECT_NE(c->drawnMaterial(), a->drawnMaterial());
  EXPECT_EQ(c->drawnMaterial()->color(), Color::blue());
  // The clone draws with its own copy but still refers to the same shared material.
  EXPECT_EQ(c->sharedMaterial(), shared);
}

TEST(Mesh, ARenderersOwnMeshTakesVertexColoursAndTheSharedPrimitiveStaysWhite) {
  HeadlessHarness h;
  auto* r = Node::Create("Tile")->AddComponent<MeshRenderer>();
  r->SetPrimitive(PrimitiveType::Quad);
  // Held before mesh() is called, because afterwards sharedMesh() returns the renderer's own copy
  // and the primitive could not be reached through the renderer.
  const MeshPtr primitive = r->sharedMesh();
  r->mesh()->SetColor({10, 200, 30, 255});
  EXPECT_TRUE(primitive->colors.empty());
  ASSERT_EQ(r->sharedMesh()->colors.size(), r->sharedMesh()->vertices.size());
  EXPECT_EQ(r->sharedMesh()->colors.front(), (Color32{10, 200, 30, 255}));
  // The same pointer comes back, so painting the copy neither replaced nor changed the primitive
  // that other renderers use.
  EXPECT_EQ(Mesh::Primitive(PrimitiveType::Quad), primitive);
}

TEST(Mesh, PrimitivesHaveTheirDocumentedSizes) {
  struct Case {
    PrimitiveType type;
    Vector3 size;
  };
  const std::vector<Case> cases = {{PrimitiveType::Cube, {1, 1, 1}},    {PrimitiveType::Sphere, {1, 1, 1}},
                                   {PrimitiveType::Capsule, {1, 2, 1}}, {PrimitiveType::Cylinder, {1, 2, 1}},
                                   {PrimitiveType::Plane, {10, 0, 10}}, {PrimitiveType::Quad, {1, 1, 0}}};
  // Sizes are full widths, twice the extents, so the flat plane and quad have a 0 on one axis. The
  // tolerance absorbs the rounding of the sines and cosines behind the round shapes.
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    const auto mesh = Mesh::Primitive(c.type);
    const Bounds b = mesh->bounds();
    EXPECT_TRUE(Vector3::Approximately(b.size(), c.size, 1e-3f));
    EXPECT_TRUE(Vector3::Approximately(b.center, {}, 1e-3f));
    EXPECT_EQ(mesh->triangles.size() % 3, 0u);
    EXPECT_EQ(mesh->normals.size(), mesh->vertices.size());
    // An assertion rather than an expectation, so the first index out of range ends the test
    // instead of reporting every one.
    for (auto i : mesh->triangles) ASSERT_LT(i, mesh->vertices.size());
  }
}

// A file that cannot be opened gives an empty string, which the caller has to check.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(Scene3dTemplates, APrimitiveModelIsBuiltFromItsTemplateWithSharedMaterialsAndItsAnimator) {
  HeadlessHarness h;
  RegisterScene3dComponents();
  // Without this variable the path is relative to the working directory, so the test then has to
  // run from the source root.
  const char* root = std::getenv("SKV_SOURCE_DIR");
  const std::string text = ReadFile(std::string(root ? root : ".") + "/engine/scene3d/testdata/knight.json");
  ASSERT_FALSE(text.empty());
  std::string error;
  auto t = ContentTemplate::FromText("units/knight", text, nullptr, error);
  ASSERT_TRUE(t) << error;
  Node* a = t->Instantiate();
  Node* b = t->Instantiate();
  ASSERT_TRUE(a && b);
  auto parts = a->GetComponentsInChildren<SkinnedMeshRenderer>();
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[0]->sharedMesh(), Mesh::Primitive(PrimitiveType::Capsule));
  // The tint belongs to the renderer and not to the material, so parts can differ in colour and
  // still share one material, as checked below.
  EXPECT_EQ(parts[0]->tintColor, (Color{0.8f, 0.15f, 0.15f}));
  // One material for every part of every instance, found by its name.
  const MaterialPtr lit = MaterialLibrary::Of(h.world()).Find("UnitLit");
  ASSERT_TRUE(lit);
  for (auto* r : parts) EXPECT_EQ(r->sharedMaterial(), lit);
  EXPECT_EQ(b->GetComponentInChildren<SkinnedMeshRenderer>()->sharedMaterial(), lit);

  Animator* anim = a->GetComponent<Animator>();
  ASSERT_TRUE(anim && anim->runtimeAnimatorController());
  // The name asked for is the one IsInState uses below; the clip found under it has a name of its
  // own, "Knight_Attack".
  const AnimationClip* attack = anim->runtimeAnimatorController()->PlayedClip("ATTACK");
  ASSERT_NE(attack, nullptr);
  EXPECT_EQ(attack->name, "Knight_Attack");
  EXPECT_FLOAT_EQ(attack->length, 0.7f);
  anim->SetTrigger("PlayAttack");
  // The frame gives the animator a chance to act on the trigger before its state is read.
  h.StepFrame();
  EXPECT_TRUE(anim->IsInState("ATTACK"));
  // Only a was triggered. Instances share the material but not the animator's state, so b must
  // still be idle.
  EXPECT_TRUE(b->GetComponent<Animator>()->IsInState("IDLE"));
}

TEST(Scene3dTemplates, BadFieldsFailTheTemplateLoudly) {
  HeadlessHarness h;
  RegisterScene3dComponents();
  struct Case {
    const char* text;
    const char* message;
  };
  // Each text has one fault, and the message is just a fragment the error must contain, so the
  // rest of the wording may change. The material cases cover a bare name that nothing described
  // before and an unknown shader inside a description.
  const std::vector<Case> cases = {
      {R"({ "name": "X", "components": [ { "type": "MeshRenderer", "primitive": "Torus" } ] })", "Torus"},
      {R"({ "name": "X", "components": [ { "type": "MeshRenderer", "material": "NeverDescribed" } ] })",
       "NeverDescribed"},
      {R"({ "name": "X", "components": [ { "type": "MeshRenderer", "material": { "name": "M", "shader": "Nope" } } ] })",
       "unknown shader"},
      {R"({ "name": "X", "components": [ { "type": "Animator", "controller": { "name": "C", "layers": [] } } ] })",
       "at least one layer"},
      {R"({ "name": "X", "components": [ { "type": "ParticleSystem", "bursts": [ { "time": 0 } ] } ] })", "burst"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A new string for each case, so a message left by the previous one cannot satisfy the check.
    std::string error;
    EXPECT_FALSE(ContentTemplate::FromText("bad", c.text, nullptr, error, false));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace engine
