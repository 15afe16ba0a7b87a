/*
 * Builds small worlds in a headless harness and checks the resulting draw lists, with no GL
 * involved. The fixture's helpers place cameras and cubes; a test then calls Build and reads the
 * opaque, transparent and dynamic lists of the cameras. The cases cover camera order and layer
 * masks, matrix composition, generated particle and line geometry, and the sorting of transparent
 * meshes.
 */
#include "engine/scene3d/scene_submitter.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/device_info.h"
#include "engine/scene3d/line_renderer.h"
#include "engine/scene3d/mesh_renderer.h"
#include "engine/scene3d/particle_system.h"
#include "engine/testing/headless_harness.h"

namespace engine {
namespace {

class SceneSubmitterTest : public ::testing::Test {
 protected:
  Camera* MakeCamera(const char* name, int mask) {
    Node* n = Node::Create(name);
    // No rotation is set, so the camera looks along +Z and things near the origin lie in front of
    // it.
    n->SetPosition({0, 0, -10});
    auto* c = n->AddComponent<Camera>();
    c->SetCullingMask(mask);
    return c;
  }
  MeshRenderer* MakeCube(const char* name, int layer, Vector3 at) {
    Node* n = Node::Create(name);
    n->SetLayer(layer);
    n->SetPosition(at);
    auto* r = n->AddComponent<MeshRenderer>();
    r->SetPrimitive(PrimitiveType::Cube);
    return r;
  }
  // A new fixture is made for each test, so each starts with its own harness and an empty list.
  // The list is declared second and so destroyed first, before the harness.
  HeadlessHarness h;
  DrawList list;
};

TEST_F(SceneSubmitterTest, CamerasDrawTheLayersOfTheirMaskInOrder) {
  Camera* battle = MakeCamera("Battle", 1 << 9);
  Camera* overlay = MakeCamera("Overlay", 1 << 5);
  overlay->SetRenderType(CameraRenderType::Overlay);
  battle->SetCameraStack({overlay});
  // Made last but expected first, which shows that the target texture decides and not the order of
  // creation.
  Camera* capture = MakeCamera("Capture", 1 << 10);
  capture->SetTargetTexture(std::make_shared<RenderTexture>(256, 256, 16));
  MakeCube("Board unit", 9, {});
  MakeCube("Bench unit", 10, {});
  MakeCube("Bench unit 2", 10, {1, 0, 0});
  MakeCube("Marker", 5, {});
  // A disabled component and, below, an inactive node share the battle camera's layer; neither may
  // appear, which leaves it one mesh.
  MeshRenderer* off = MakeCube("Hidden", 9, {});
  off->SetEnabled(false);
  MakeCube("Inactive", 9, {})->node()->SetActive(false);

  SceneSubmitter::Build(h.world(), list);
  ASSERT_EQ(list.cameraCount, 3);
  EXPECT_EQ(list.cameras[0].camera, capture);  // into its texture first
  EXPECT_EQ(list.cameras[0].target, capture->targetTexture());
  EXPECT_EQ(list.cameras[0].width, 256);
  EXPECT_EQ(list.cameras[1].camera, battle);
  EXPECT_EQ(list.cameras[2].camera, overlay);  // the stack after its base
  EXPECT_EQ(list.cameras[0].opaque.size(), 2u);
  EXPECT_EQ(list.cameras[1].opaque.size(), 1u);
  EXPECT_EQ(list.cameras[1].opaque[0].renderer->node()->name(), "Board unit");
  EXPECT_EQ(list.cameras[2].opaque.size(), 1u);
  // Two bench units, one board unit and one marker: 2 + 1 + 1.
  EXPECT_EQ(list.drawCalls(), 4);
  // The overlay keeps the base camera's picture under it.
  EXPECT_EQ(list.cameras[1].clearFlags, CameraClearFlags::SolidColor);
  EXPECT_EQ(list.cameras[2].clearFlags, CameraClearFlags::Depth);

  off->SetEnabled(true);
  // Builds into the same list again: draws left over from the first build would make the count
  // below 3 instead of 2.
  SceneSubmitter::Build(h.world(), list);
  EXPECT_EQ(list.cameras[1].opaque.size(), 2u);
}

TEST_F(SceneSubmitterTest, WorldMatricesComposeLikeTheNodes) {
  // A mask of -1 has every bit set, so the camera draws all layers.
  MakeCamera("Cam", -1);
  Node* holder = Node::Create("Holder");
  holder->SetPosition({1, 2, 3});
  holder->SetRotation(Quaternion::Euler(0, 90, 0));
  // With rotation and scale on the parent and another rotation on the part, multiplying in the
  // wrong order would move the points.
  holder->SetLocalScale({2, 2, 2});
  MeshRenderer* part = MakeCube("Part", 0, {});
  part->node()->SetParent(holder, false);
  part->node()->SetLocalPosition({0, 1, 1});
  part->node()->SetLocalRotation(Quaternion::Euler(30, 0, 10));
  SceneSubmitter::Build(h.world(), list);
  const Matrix4x4& m = list.cameras[0].opaque.at(0).model;
  // The origin tests the translation alone; the cube's corner brings in rotation and scale as
  // well.
  for (Vector3 p : {Vector3{0, 0, 0}, Vector3{0.5f, -0.5f, 0.5f}})
    EXPECT_TRUE(Vector3::Approximately(m.MultiplyPoint3x4(p), part->node()->TransformPoint(p), 1e-4f));
}

TEST_F(SceneSubmitterTest, ParticlesBecomeCameraFacingQuadsAndLinesRibbons) {
  MakeCamera("Cam", -1);
  Node* fx = Node::Create("Effect");
  auto* ps = fx->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->startSize = 0.5f;
  // A factor of 1 keeps the size constant, so the 0.5 edge holds at whatever age the particles
  // have.
  ps->endSizeFactor = 1;
  ps->Emit(5);
  auto* line = Node::Create("Laser")->AddComponent<LineRenderer>();
  // Three evenly spaced points give two segments and put the middle one at exactly 0.5 along the
  // line.
  line->SetPositions({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}});
  line->startWidth = line->endWidth = 0.4f;
  SceneSubmitter::Build(h.world(), list);
  const CameraDraw& cam = list.cameras[0];
  ASSERT_EQ(cam.dynamic.size(), 2u);
  EXPECT_EQ(cam.dynamic[0].indexCount, 5u * 6u);
  EXPECT_EQ(cam.dynamic[0].material->shader(), shaders::kAdditive);
  // A quad faces the camera (looking along +Z): its corners differ in x and y only.
  const DrawVertex& a = cam.vertices[cam.indices[0]];
  // The third index is the corner opposite the first, so the two are a whole edge apart in x.
  const DrawVertex& c = cam.vertices[cam.indices[2]];
  EXPECT_NEAR(a.position.z, c.position.z, 1e-5f);
  EXPECT_NEAR(std::fabs(a.position.x - c.position.x), 0.5f, 1e-4f);
  EXPECT_EQ(cam.dynamic[1].indexCount, 2u * 6u);
  // The ribbon is as wide as the line and runs 0..1 along it.
  const std::uint32_t first = cam.indices[cam.dynamic[1].firstIndex];
  // Ribbon vertices come in pairs, one pair per point: first and first + 1 span the width at the
  // start, first + 2 belongs to the middle point and first + 4 to the last.
  EXPECT_NEAR(Vector3::Distance(cam.vertices[first].position, cam.vertices[first + 1].position), 0.4f, 1e-4f);
  EXPECT_FLOAT_EQ(cam.vertices[first + 4].uv.x, 1.0f);
  EXPECT_FLOAT_EQ(cam.vertices[first + 2].uv.x, 0.5f);
  EXPECT_EQ(list.drawCalls(), 2);
}

TEST_F(SceneSubmitterTest, TransparentMeshesDrawFarToNear) {
  MakeCamera("Cam", -1);
  // The additive shader is enough to make these meshes transparent; the render queue is left as it
  // is.
  auto glass = std::make_shared<Material>(shaders::kAdditive, "Glow");
  // Depths 1, 5, 3 are neither sorted nor reverse sorted, so keeping or flipping the creation
  // order would fail.
  for (float z : {1.0f, 5.0f, 3.0f}) MakeCube("Glow", 0, {0, 0, z})->SetSharedMaterial(glass);
  MakeCube("Solid", 0, {});
  SceneSubmitter::Build(h.world(), list);
  const auto& t = list.cameras[0].transparent;
  ASSERT_EQ(t.size(), 3u);
  EXPECT_FLOAT_EQ(t[0].model.m[14], 5);
  EXPECT_FLOAT_EQ(t[1].model.m[14], 3);
  EXPECT_FLOAT_EQ(t[2].model.m[14], 1);
  EXPECT_EQ(list.cameras[0].opaque.size(), 1u);
}

}  // namespace
}  // namespace engine
