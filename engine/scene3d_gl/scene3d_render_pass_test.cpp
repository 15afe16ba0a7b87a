// The 3D layer drawn through a real GL context on Mesa (SDL's offscreen driver when there
// is no display). Checks are tolerant: colours within a distance, regions, not images.
#include "engine/scene3d_gl/scene3d_render_pass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/content/content_template.h"
#include "engine/core/device_info.h"
#include "engine/core/node.h"
#include "engine/desktop/desktop_window.h"
#include "engine/desktop/gl_renderer.h"
#include "engine/desktop/offscreen_gl.h"
#include "engine/media/camera.h"
#include "engine/scene3d/animator.h"
#include "engine/scene3d/line_renderer.h"
#include "engine/scene3d/mesh_renderer.h"
#include "engine/scene3d/particle_system.h"
#include "engine/scene3d/render_environment.h"
#include "engine/scene3d/scene3d_registration.h"
#include "engine/testing/headless_harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// Channels are ints from 0 to 255, so subtracting two of them can go negative without wrapping.
// Brightness runs from 0 to 765.
struct Rgb {
  int r = 0, g = 0, b = 0;
  int Brightness() const { return r + g + b; }
};

// Straight-line distance in 0 to 255 units; alpha is ignored. A limit of 30 allows about 17 on all
// three channels at once, or 30 on a single one.
float Distance(Rgb a, Color b) {
  const float dr = float(a.r) - b.r * 255, dg = float(a.g) - b.g * 255, db = float(a.b) - b.b * 255;
  return std::sqrt(dr * dr + dg * dg + db * db);
}

// A test builds its scene, calls Draw to fill pixels_, then samples with At. Every Draw replaces
// pixels_, so At always describes the latest one.
class Scene3dDrawTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 640, kHeight = 360;
  static constexpr Color kBackground{0.1f, 0.12f, 0.2f, 1};

  void SetUp() override {
    PrepareOffscreenGl("skv_scene3d_gl_test_cache");
    DesktopWindow::Options o;
    o.width = kWidth;
    o.height = kHeight;
    o.hidden = true;
    o.vsync = false;
    std::string error;
    // Skipping here keeps the test body from running, but gtest still calls TearDown, which is why
    // that checks isOpen.
    if (!window_.Open(o, &error)) GTEST_SKIP() << "no GL context: " << error;
    window_.Attach(h_.world());
    pass_ = std::make_shared<Scene3dRenderPass>(h_.world());
    window_.renderer().AddPass(pass_);
  }
  void TearDown() override {
    if (window_.isOpen()) {
      // RemovePass takes the raw pointer, so it comes before reset. The test's reference is
      // dropped while the window is still open, because the pass needs the renderer's GL context.
      window_.renderer().RemovePass(pass_.get());
      pass_.reset();
      window_.Detach();
    }
    // Outside the if, so a screen size set by one test is undone even when the window never
    // opened.
    DeviceInfo::ResetForTests();
  }

  // A mask of -1 has every bit set, so by default the camera sees all layers. Callers change the
  // background or clear flags afterwards.
  Camera* MakeCamera(const char* name, Vector3 at, Vector3 euler, int mask = -1) {
    Node* n = Node::Create(name);
    n->SetPosition(at);
    n->SetRotation(Quaternion::Euler(euler));
    auto* c = n->AddComponent<Camera>();
    c->backgroundColor = kBackground;
    c->SetCullingMask(mask);
    return c;
  }
  // The turn shows several faces while the centre stays at `at`, so projecting `at` lands on the
  // cube. Each cube gets its own material, so changing one cube's shader leaves the others alone.
  MeshRenderer* Cube(const char* name, Vector3 at, Color color, int layer = 0) {
    Node* n = Node::Create(name);
    n->SetLayer(layer);
    n->SetPosition(at);
    n->SetRotation(Quaternion::Euler(20, 30, 0));
    auto* r = n->AddComponent<MeshRenderer>();
    r->SetPrimitive(PrimitiveType::Cube);
    auto m = std::make_shared<Material>(shaders::kUnlitColor, name);
    m->SetColor(color);
    r->SetSharedMaterial(m);
    return r;
  }
  // Steps a whole frame, so animation and particles move on too, not just the picture.
  void Draw() {
    h_.StepFrame();
    pixels_ = window_.renderer().ReadPixels(window_.drawableWidth(), window_.drawableHeight());
  }
  // The pixel at screen pixels from the bottom left (what WorldToScreenPoint gives).
  Rgb At(float x, float y) const {
    const int w = window_.drawableWidth(), hh = window_.drawableHeight();
    const int px = std::clamp(static_cast<int>(x), 0, w - 1);
    // Rows are stored from the top while y counts from the bottom: with 360 rows, y 0 is row 359
    // and y 180 is row 179. Points off the screen are clamped and read an edge pixel instead of
    // failing.
    const int py = std::clamp(hh - 1 - static_cast<int>(y), 0, hh - 1);
    // Four bytes per pixel, alpha last and not returned. In a 640 wide picture (520, 180) starts
    // at (179 * 640 + 520) * 4 = 460320.
    const std::size_t i =
        (static_cast<std::size_t>(py) * static_cast<std::size_t>(w) + static_cast<std::size_t>(px)) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }
  Rgb At(Vector3 screen) const { return At(screen.x, screen.y); }
  // For people to look at; no check reads the file. Without SKV_BINARY_DIR it goes under the
  // current folder.
  void Screenshot(const char* name) {
    const char* dir = std::getenv("SKV_BINARY_DIR");
    const auto file = std::filesystem::path(dir ? dir : ".") / "screenshots" / name;
    std::filesystem::create_directories(file.parent_path());
    window_.renderer().WriteScreenshot(file, window_.drawableWidth(), window_.drawableHeight());
  }

  // Declared first and so destroyed last: the world outlives the window and the pass that refer to
  // it.
  HeadlessHarness h_;
  DesktopWindow window_;
  std::shared_ptr<Scene3dRenderPass> pass_;
  std::vector<std::uint8_t> pixels_;
};

TEST_F(Scene3dDrawTest, ACubeInFrontOfTheCameraDrawsItsColourAtItsProjectedCentre) {
  Camera* cam = MakeCamera("Camera", {0, 1, -6}, {5, 0, 0});
  const Color orange{0.95f, 0.55f, 0.1f};
  Cube("Crate", {1.2f, 0.6f, 0}, orange);
  Draw();
  Screenshot("scene3d_cube.png");
  const Vector3 centre = cam->WorldToScreenPoint({1.2f, 0.6f, 0});
  // At clamps, so a centre off the side would quietly sample the edge; these stop the test first.
  ASSERT_GT(centre.x, 0);
  ASSERT_LT(centre.x, kWidth);
  EXPECT_LT(Distance(At(centre), orange), 30) << At(centre).r << "," << At(centre).g << "," << At(centre).b;
  // Left of the screen's middle is only the background.
  EXPECT_LT(Distance(At(kWidth * 0.2f, kHeight * 0.5f), kBackground), 12);
  EXPECT_GE(pass_->lastDrawCalls(), 1);

  // The lit shader shades faces unevenly but keeps the hue.
  Cube("Lit", {-1.2f, 0.6f, 0}, {0.2f, 0.4f, 0.95f})->sharedMaterial()->SetShader(shaders::kLitColor);
  Draw();
  const Rgb lit = At(cam->WorldToScreenPoint({-1.2f, 0.6f, 0}));
  // Light that scales all channels alike keeps the order of the channels. The full gap between
  // blue and red is 0.75 * 255 = 191, so 40 leaves room for a dim face.
  EXPECT_GT(lit.b, lit.r + 40);
  EXPECT_GT(lit.b, 60);
}

TEST_F(Scene3dDrawTest, ACameraIntoATextureShowsTheCubeInsideTheRawImage) {
  // The two cameras have no layer in common, so the cube on layer 10 can reach the window only
  // through the texture.
  MakeCamera("Battle Camera", {0, 0, -10}, {0, 0, 0}, 1 << 9);
  Camera* capture = MakeCamera("Capture Camera", {50, 0, -4}, {0, 0, 0}, 1 << 10);
  auto rt = std::make_shared<RenderTexture>(256, 256, 16);
  capture->SetTargetTexture(rt);
  capture->backgroundColor = {0, 0, 0, 0};
  const Color green{0.2f, 0.85f, 0.3f};
  Cube("Bench Unit", {50, 0, 0}, green, 10);

  Node* canvas = Canvas::CreateRoot("Canvas", {kWidth, kHeight});
  Node* image = Canvas::CreateRectNode("Unit Capture", canvas, {160, 160});
  auto* rect = image->GetComponent<RectTransform>();
  // Anchors and pivot at the bottom left make anchoredPosition the image's lower left corner. The
  // canvas has the window's size, so the image covers x 440 to 600 and y 100 to 260, with its
  // middle at (520, 180).
  rect->anchorMin = rect->anchorMax = {0, 0};
  rect->pivot = {0, 0};
  rect->anchoredPosition = {440, 100};
  image->AddComponent<RawImage>()->SetTexture(rt);
  Draw();
  Screenshot("scene3d_capture.png");

  EXPECT_LT(Distance(At(520, 180), green), 35) << "the cube in the middle of the image";
  // The battle camera does not see layer 10: the screen's middle shows the background.
  EXPECT_LT(Distance(At(kWidth * 0.5f, kHeight * 0.5f), kBackground), 12);
  EXPECT_LT(Distance(At(200, 180), kBackground), 12);
  // The image's corners show the capture's clear colour, not the cube.
  EXPECT_GT(Distance(At(445, 105), green), 100);
}

TEST_F(Scene3dDrawTest, AParticleSystemDrawsBrighterPixelsWhereItEmits) {
  Camera* cam = MakeCamera("Camera", {0, 0, -8}, {0, 0, 0});
  Node* fx = Node::Create("Sparks");
  fx->SetPosition({2, 0, 0});
  // Pitching by -90 points the emitter's forward axis up, which is why the sample below is taken a
  // little above it.
  fx->SetRotation(Quaternion::Euler(-90, 0, 0));
  auto* ps = fx->AddComponent<ParticleSystem>();
  ps->randomSeed = 7;
  // With a fixed seed the particles are the same on every run.
  ps->useAutoRandomSeed = false;
  ps->startColor = {1, 0.7f, 0.3f, 1};
  ps->startSpeed = 1.5f;
  ps->startSize = 0.35f;
  ps->rateOverTime = 60;
  ps->startLifetime = 1;
  ps->Play();
  h_.StepFrames(50);
  // Makes sure there is something to draw, so a dark pixel below means a drawing problem and not
  // an idle emitter.
  ASSERT_GT(ps->particleCount(), 20);
  Draw();
  Screenshot("scene3d_particles.png");
  const Vector3 emitter = cam->WorldToScreenPoint({2, 0.3f, 0});
  // 25 + 30 + 51 = 106 after truncation, so the emitter's pixel must be brighter than 256.
  const int background = Rgb{int(kBackground.r * 255), int(kBackground.g * 255), int(kBackground.b * 255)}.Brightness();
  EXPECT_GT(At(emitter).Brightness(), background + 150);
  EXPECT_LT(std::abs(At(cam->WorldToScreenPoint({-2, 0, 0})).Brightness() - background), 10);

  // Only stopping the emission would leave living particles glowing until their lifetime of 1
  // ends; clearing empties the very next picture.
  ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  Draw();
  EXPECT_LT(std::abs(At(emitter).Brightness() - background), 10) << "cleared: nothing drawn";
}

TEST_F(Scene3dDrawTest, ABoardWithUnitsGridLineAndSkyLooksLikeABattlefield) {
  DeviceInfo::SetScreen(kWidth, kHeight, 96);
  Camera* cam = MakeCamera("Battle Camera", {2.5f, 4, -5.5f}, {25, 0, 0});
  cam->fieldOfView = 60;
  cam->clearFlags = CameraClearFlags::Skybox;
  auto sky = std::make_shared<Material>(shaders::kSkybox, "Sky");
  RenderEnvironment::Of(h_.world()).skybox = sky;

  Node* board = Node::Create("Board");
  board->SetPosition({2.5f, 0, 2.5f});
  board->SetLocalScale({0.6f, 1, 0.6f});
  auto* ground = board->AddComponent<MeshRenderer>();
  ground->SetPrimitive(PrimitiveType::Plane);
  auto groundMat = std::make_shared<Material>(shaders::kLitColor, "Ground");
  groundMat->SetColor({0.35f, 0.5f, 0.3f});
  ground->SetSharedMaterial(groundMat);
  Node* grid = Node::Create("Grid", board);
  // Slightly above the ground, as two planes at the same depth would flicker through each other.
  // Being a child, the grid shares the board's place and scale.
  grid->SetLocalPosition({0, 0.01f, 0});
  auto* gridRenderer = grid->AddComponent<MeshRenderer>();
  gridRenderer->SetPrimitive(PrimitiveType::Plane);
  auto gridMat = std::make_shared<Material>(shaders::kGrid, "Grid");
  gridMat->SetFloat("_TilesAllAlpha", 1);
  gridMat->SetVector("_TilePlaceCoordinates", {2, 1, 0, 0});
  gridMat->SetFloat("_TileAlpha", 1);
  gridMat->SetInt("_TileYesNo", 1);
  gridRenderer->SetSharedMaterial(gridMat);

  // All eight parts share this material and differ by tintColor, so parts with the same mesh can
  // go into one instanced draw.
  auto unitMat = std::make_shared<Material>(shaders::kLitColor, "Unit");
  for (int i = 0; i < 4; ++i) {
    Node* unit = Node::Create("Unit");
    // Gives (0, 0, 0), (1.5, 0, 2), (3, 0, 0) and (4.5, 0, 2). The laser runs from the first to
    // the last, and the head sampled below belongs to the third.
    unit->SetPosition({float(i) * 1.5f, 0, float(i % 2) * 2});
    for (auto [prim, pos, scale, color] :
         {std::tuple{PrimitiveType::Capsule, Vector3{0, 0.5f, 0}, Vector3{0.5f, 0.4f, 0.5f}, Color{0.8f, 0.2f, 0.2f}},
          std::tuple{PrimitiveType::Sphere, Vector3{0, 1.15f, 0}, Vector3{0.35f, 0.35f, 0.35f},
                     Color{0.95f, 0.8f, 0.6f}}}) {
      Node* part = Node::Create("Part", unit);
      part->SetLocalPosition(pos);
      part->SetLocalScale(scale);
      auto* r = part->AddComponent<MeshRenderer>();
      r->SetPrimitive(prim);
      r->SetSharedMaterial(unitMat);
      r->tintColor = color;
    }
  }
  auto* laser = Node::Create("Laser")->AddComponent<LineRenderer>();
  laser->SetPositions({{0, 0.8f, 0}, {4.5f, 0.8f, 2}});
  laser->startWidth = laser->endWidth = 0.12f;
  laser->SetSharedMaterial(std::make_shared<Material>(shaders::kAdditive, "Laser"));
  laser->startColor = laser->endColor = {0.3f, 0.9f, 1, 1};
  Draw();
  Screenshot("scene3d_battlefield.png");
  // The sky at the top; the highlighted tile (2, 1) is where board cell (2, 1) is, in the
  // forbidden colour; a unit's head covers the grid behind it.
  const Rgb top = At(kWidth * 0.5f, kHeight - 3.0f);
  EXPECT_GT(top.b, top.r + 30) << top.r << "," << top.g << "," << top.b;
  const Rgb t = At(cam->WorldToScreenPoint({2, 0, 1}));
  // The bare ground has more green than red, so this fails if the highlight is missing.
  EXPECT_GT(t.r, t.g + 60) << t.r << "," << t.g << "," << t.b;
  const Rgb head = At(cam->WorldToScreenPoint({3, 1.15f, 0}));
  EXPECT_GT(head.r, head.b + 40) << head.r << "," << head.g << "," << head.b;
}

TEST_F(Scene3dDrawTest, AnAttackClipVisiblyMovesThePlaceholderModel) {
  RegisterScene3dComponents();
  Camera* cam = MakeCamera("Camera", {4.5f, 1.2f, 0.3f}, {5, -90, 0});  // from the side
  cam->fieldOfView = 40;
  const char* root = std::getenv("SKV_SOURCE_DIR");
  std::ifstream in(std::string(root ? root : ".") + "/engine/scene3d/testdata/knight.json");
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  auto t = ContentTemplate::FromText("units/knight", text.str(), nullptr, error);
  ASSERT_TRUE(t) << error;
  Node* knight = t->Instantiate();
  ASSERT_NE(knight, nullptr);
  Draw();
  Screenshot("scene3d_knight_idle.png");
  // A copy, because the next Draw overwrites pixels_.
  const std::vector<std::uint8_t> idle = pixels_;
  knight->GetComponent<Animator>()->SetTrigger("PlayAttack");
  // The Draw that follows steps once more, so the picture is taken 13 frames after the trigger.
  h_.StepFrames(12);  // into the lunge
  Draw();
  Screenshot("scene3d_knight_attack.png");
  int changed = 0;
  // Counts pixels whose red and green changes add up to more than 60, which ignores small shading
  // differences. The limit of 800 is about 0.35% of the 640 by 360 picture.
  for (std::size_t i = 0; i + 3 < idle.size(); i += 4)
    if (std::abs(int(idle[i]) - int(pixels_[i])) + std::abs(int(idle[i + 1]) - int(pixels_[i + 1])) > 60) ++changed;
  EXPECT_GT(changed, 800) << "the lunge shows";
}

}  // namespace
}  // namespace engine
