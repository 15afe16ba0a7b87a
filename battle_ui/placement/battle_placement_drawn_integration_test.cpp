// The buy round drawn offscreen through the desktop window's 3D pass (Mesa llvmpipe on
// SDL's offscreen driver): the placement grid over the own rows while a unit is dragged,
// and the bench capture camera's texture showing the bench units. Checks are coarse:
// colours around projected points and counts of pixels off the clear colour.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include "app/device/quality_manager.h"
#include "app/device/render_texture_quality_manager.h"
#include "battle/battle_config.h"
#include "battle_ui/placement/battle_placement_controller.h"
#include "battle_ui/placement/testdata/placement_test_bench.h"
#include "battlefield/battle_camera.h"
#include "battlefield/placement/placement_grid.h"
#include "battlefield/testdata/battlefield_match_fixture.h"
#include "engine/core/device_info.h"
#include "engine/data/prefs.h"
#include "engine/desktop/desktop_window.h"
#include "engine/desktop/gl_renderer.h"
#include "engine/desktop/texture_registry.h"
#include "engine/media/camera.h"
#include "engine/scene3d_gl/scene3d_render_pass.h"
#include "engine/scene3d_gl/testdata/offscreen_scene_window.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_input.h"
#include "engine/ui/raw_image.h"

namespace Skarnvald {
namespace {

using State = BattleEngine::State;

// Channels are 0 to 255, kept as int so that a difference may go below zero.
struct Rgb {
  int r = 0, g = 0, b = 0;
};
// Straight-line distance in colour space, from 0 to about 441 for black against white; (10,20,30)
// and (13,24,30) are 5 apart. The thresholds in the tests are in this unit.
float Distance(Rgb a, Rgb b) {
  const float dr = float(a.r - b.r), dg = float(a.g - b.g), db = float(a.b - b.b);
  return std::sqrt(dr * dr + dg * dg + db * db);
}

// The tests rely on these positions: own units on bench slots 0 and 2 and on board tile (1,1),
// with the other tiles empty.
constexpr const char* kBuyRound =
    R"({"action":"buyround","countdown":30000,"players":[)"
    R"({"id":"u-42","name":"Me","health":100,"maxBoardUnits":4,"captain":{"type":"vaelorin_prime"}},)"
    R"({"id":"p2","name":"Grelbo","health":100,"captain":{"type":"ordrugg_one"}}],)"
    R"("shopData":{"units":[],"isLocked":false,"rerollCost":2,"freeUnits":0},)"
    R"("bench":{"units":[{"id":"b1","pid":"u-42","type":9,"x":0,"y":0},{"id":"b2","pid":"u-42","type":9,"x":2,"y":0}]},)"
    R"("board":{"units":[{"id":"m1","pid":"u-42","type":9,"x":1,"y":1}]}})";

// Runs a match on a test server and draws it into an offscreen window. A test moves the pointer or
// the controller, calls Draw, and then samples the picture with At at points found by Project.
class PlacementDrawnTest : public testing::BattlefieldMatchTest {
 protected:
  // The same size serves the window, the battlefield camera's aspect and the page canvas, so
  // projected points land on the pixels that are read.
  static constexpr int kWidth = 960, kHeight = 540;

  void SetUp() override {
    BattlefieldMatchTest::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function, so the failure has to be
    // asked for here before going on.
    if (HasFatalFailure()) return;
    // The process id keeps test processes that run at the same time out of each other's
    // preferences.
    prefsDir_ = std::filesystem::temp_directory_path() / ("skv_placement_drawn_" + std::to_string(::getpid()));
    std::filesystem::create_directories(prefsDir_);
    engine::Prefs::SetDefaultPath(prefsDir_ / "prefs.json");
    std::string error;
    pass_ = engine::testing::OpenOffscreenSceneWindow(window_, harness.world(), kWidth, kHeight,
                                                      "skv_placement_drawn_test_cache", false, &error);
    // Without a GL context the test is skipped, not failed. TearDown still runs then, with pass_
    // null and no bench or controller made.
    if (!pass_) GTEST_SKIP() << "no GL context: " << error;

    engine::Node* quality = engine::Node::Create("Quality Manager");
    auto* q = quality->AddComponent<QualityManager>();
    textures_ = engine::Node::Create("RenderTextures", quality)->AddComponent<RenderTextureQualityManager>();
    // The list of sub-managers is filled before Init is called on the parent.
    q->subQualityManagerRefs = {textures_};
    q->Init(engine::RuntimePlatform::LinuxPlayer);

    StartMatchServer();
    // The scene has to be ready before the next line reaches into the battlefield for its
    // capturer.
    Send(R"({"action":"enter","gameId":"g-9","realm":{"name":"ostrel"}})", [&] { return engine->SceneIsReady(); });
    // The bench fills itself from bench updates, so it must be subscribed before the buy round is
    // sent; made later, it would miss the units of that message.
    bench_ = std::make_unique<testing::PlacementTestBench>(*engine, Battlefield()->renderTextureCapturer);
    controller_ = engine::Node::Create("Placement")->AddComponent<BattlePlacementController>();
    Send(kBuyRound, [&] { return InState(State::BUY_ROUND); });
    controller_->Init(bench_.get());
    controller_->OnUIStateChanged(UIState::PLAYING);
    Battlefield()->battlefieldCamera->SetupCamera(float(kWidth) / float(kHeight));
    // Tests use these units straight away, so set-up waits until one from the bench and the one on
    // the board have their controllers. A timeout is a fatal failure and keeps the test body from
    // running.
    ASSERT_TRUE(StepUntil([&] { return Unit("b1") && Unit("b1")->Controller() && Unit("m1")->Controller(); }));
  }
  // The window and its pass were opened on the harness's world, so they are closed before the base
  // class takes the match down. The error code keeps a failed folder removal from throwing.
  void TearDown() override {
    engine::testing::CloseOffscreenSceneWindow(window_, pass_);
    BattlefieldMatchTest::TearDown();
    engine::DeviceInfo::ResetForTests();
    std::error_code ignored;
    std::filesystem::remove_all(prefsDir_, ignored);
  }

  engine::Camera* Camera() const { return Battlefield()->battlefieldCamera->cam; }
  BattleBoard* Board() const { return Battlefield()->battleBoardPrimary; }
  // Goes from board position through world space to screen pixels, with y counted from the bottom.
  engine::Vector3 Project(engine::Vector2 boardPosition) const {
    return Camera()->WorldToScreenPoint(Board()->BoardPositionToWorldSpace(boardPosition));
  }
  // Pointer input is in pointer units, not pixels: with 2 pixels per unit, the screen point (480,
  // 270) is pressed at (240, 135).
  engine::Vector2 Pointer(engine::Vector2 boardPosition) const {
    const engine::Vector3 s = Project(boardPosition);
    return engine::Vector2{s.x, s.y} / engine::PointerInput::ScreenPixelsPerUnit();
  }
  // Replaces pixels_ with the newest frame, so a colour to compare with later must be taken by At
  // before the next Draw.
  void Draw() {
    harness.StepFrame();
    pixels_ = window_.renderer().ReadPixels(window_.drawableWidth(), window_.drawableHeight());
  }
  // Turns the upward screen y into a row counted from the top. In a 960 by 540 window, the point
  // (200, 100) is row 439 and byte (439 * 960 + 200) * 4 = 1686560. Points off the screen are
  // clamped and read the nearest edge pixel.
  Rgb At(engine::Vector3 s) const {
    const int w = window_.drawableWidth(), h = window_.drawableHeight();
    const int px = std::clamp(int(s.x), 0, w - 1), py = std::clamp(h - 1 - int(s.y), 0, h - 1);
    const std::size_t i = (std::size_t(py) * std::size_t(w) + std::size_t(px)) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }
  // The picture goes to the temporary folder itself, not to prefsDir_, so it is still there to
  // look at after TearDown. The ASSERT ends only this helper; the calling test goes on.
  void Screenshot(const std::string& name) {
    const auto file = std::filesystem::temp_directory_path() / name;
    ASSERT_TRUE(window_.renderer().WriteScreenshot(file, window_.drawableWidth(), window_.drawableHeight()));
  }
  // The texture's pixels (RGBA, rows bottom first) as its camera drew them.
  std::vector<std::uint8_t> TexturePixels(const engine::RenderTexturePtr& rt) {
    // Four bytes a pixel keep each row a multiple of four, so GL's default pack alignment adds no
    // padding and the buffer fits exactly.
    std::vector<std::uint8_t> out(std::size_t(rt->width()) * std::size_t(rt->height()) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, window_.renderer().textures().FramebufferFor(rt));
    glReadPixels(0, 0, rt->width(), rt->height(), GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    // Back to the window's framebuffer, or later reads would come from the texture.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return out;
  }

  engine::DesktopWindow window_;
  std::shared_ptr<engine::Scene3dRenderPass> pass_;
  // The last frame read by Draw, RGBA with the top row first.
  std::vector<std::uint8_t> pixels_;
  std::filesystem::path prefsDir_;
  RenderTextureQualityManager* textures_ = nullptr;
  // Owned here while the controller holds a plain pointer to it; it is freed with the fixture,
  // after TearDown.
  std::unique_ptr<testing::PlacementTestBench> bench_;
  BattlePlacementController* controller_ = nullptr;
};

TEST_F(PlacementDrawnTest, TheGridLightsTheOwnRowsWhileAUnitIsDragged) {
  // Empty tiles of the own rows and of the other half, before and during the drag.
  const engine::Vector2 own[] = {{4, 0}, {5, 2}, {0, 2}};
  // Row 4 lies beyond the own rows 0 to 2, so the grid must leave its colour alone.
  const engine::Vector2 other = {4, 4};
  Draw();
  // The sampled tiles are neither the start nor the end of the drag, so a change of colour comes
  // from the grid and not from the unit.
  std::vector<Rgb> before;
  for (engine::Vector2 p : own) before.push_back(At(Project(p)));
  const Rgb otherBefore = At(Project(other));

  // Both points are worked out before the press; the pointer then travels in two moves, by way of
  // the halfway point.
  const engine::Vector2 from = Pointer({1, 1}), to = Pointer({3, 1});
  engine::PointerInput::Press(from);
  engine::PointerInput::MoveTo(from + (to - from) * 0.5f);
  engine::PointerInput::MoveTo(to);
  PlacementGrid* grid = controller_->PlacementGridController();
  // A tween id of 0 means that no fade is running. Sampling earlier would catch the grid half
  // faded in and make the colour depend on timing.
  ASSERT_TRUE(StepUntil([&] { return grid->isGridVisible() && grid->gridFadeTweenID() == 0; }));
  Draw();
  Screenshot("placement_grid_drag.png");
  for (std::size_t i = 0; i < before.size(); ++i) {
    SCOPED_TRACE(std::to_string(own[i].x) + "," + std::to_string(own[i].y));
    const Rgb now = At(Project(own[i]));
    EXPECT_GT(Distance(now, before[i]), 25) << "the tile takes the allowed colour";
    EXPECT_GT(now.g, before[i].g);
  }
  // The limit is tighter than the 25 asked of the lit tiles, so a faint tint on the other half
  // fails as well.
  EXPECT_LT(Distance(At(Project(other)), otherBefore), 12) << "the other half stays as it was";

  engine::PointerInput::Release();
  // Waits for the fade out in the same way, so that the last frame shows the board without the
  // grid.
  ASSERT_TRUE(StepUntil([&] { return !grid->isGridVisible() && grid->gridFadeTweenID() == 0; }));
  Draw();
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_LT(Distance(At(Project(own[i])), before[i]), 25);
}

// Reads one fixed screen point three times, before, during and after the selection, so that only
// the mark under the unit should change it.
TEST_F(PlacementDrawnTest, ASelectedBoardUnitStandsOnAMarkedTile) {
  BoardUnit* m1 = Unit("m1");
  harness.StepFrames(30);  // the placing bounce is over
  // A corner of the unit's tile, beside its body.
  const engine::Vector3 corner =
      Camera()->WorldToScreenPoint(m1->node()->position() + engine::Vector3{0.38f, 0, -0.38f});
  Draw();
  const Rgb before = At(corner);
  engine::PointerInput::Tap(Pointer({1, 1}));
  // Fatal, because the colours below say nothing about the mark if the tap did not select the
  // unit.
  ASSERT_EQ(controller_->CurrentUnitSelected(), m1);
  Draw();
  Screenshot("placement_selected_unit.png");
  const Rgb marked = At(corner);
  EXPECT_GT(Distance(marked, before), 40) << "the tile mark shows under the selected unit";
  EXPECT_GT(marked.r, before.r);
  controller_->DeselectCurrentUnit();
  Draw();
  EXPECT_LT(Distance(At(corner), before), 12) << "and goes with the selection";
}

TEST_F(PlacementDrawnTest, TheBenchCaptureTextureShowsTheBenchUnits) {
  engine::Node* canvas = engine::Canvas::CreateRoot("Page", {float(kWidth), float(kHeight)});
  engine::Node* imageNode = engine::Canvas::CreateRectNode("Bench Picture", canvas, {600, 150});
  auto* image = imageNode->AddComponent<engine::RawImage>();
  // The picture is only looked at here and should not catch the pointer.
  image->SetRaycastTarget(false);
  BattleRenderTextureCapturer* capturer = Battlefield()->renderTextureCapturer;
  ASSERT_NE(capturer, nullptr);
  auto request = capturer->Init(BattleRenderTextureCapturer::CameraType::BENCH, image);
  ASSERT_NE(request, nullptr);
  ASSERT_NE(request->AssignedRenderTexture, nullptr);
  // A shared handle of the test's own, kept for the reads after the draw.
  const engine::RenderTexturePtr rt = request->AssignedRenderTexture;
  EXPECT_EQ(capturer->benchCamera->targetTexture(), rt);
  EXPECT_GT(rt->width(), rt->height());
  // The bench units stand on their holders again, now that the row is laid out.
  for (int slot : {0, 2})
    capturer->PlaceUnit(bench_->GetBoardUnitOnPosition(slot), BattleRenderTextureCapturer::CameraType::BENCH, slot);
  Draw();
  const std::vector<std::uint8_t> pixels = TexturePixels(rt);
  // Top row first and on a dark ground, to look at.
  std::vector<std::uint8_t> shot(pixels.size());
  // Bytes in one row, used both to step through the copy and as the stride of the PNG.
  const std::size_t row = std::size_t(rt->width()) * 4;
  for (int y = 0; y < rt->height(); ++y)
    for (std::size_t i = 0; i < row; i += 4) {
      // GL gives the bottom row first and the PNG writer wants the top row first: at a height of
      // 150, output row 0 takes row 149.
      const std::uint8_t* p = &pixels[std::size_t(rt->height() - 1 - y) * row + i];
      std::uint8_t* q = &shot[std::size_t(y) * row + i];
      // Blends each channel over a grey of 40 by its alpha: 200 stays 200 at alpha 255, becomes
      // 100 + 19 = 119 at alpha 128, and 40 at alpha 0.
      for (int c = 0; c < 3; ++c) q[c] = std::uint8_t(p[c] * p[3] / 255 + 40 * (255 - p[3]) / 255);
      q[3] = 255;
    }
  // The file is an aid for the eye; its result is not checked, and the counts below use the
  // untouched pixels.
  stbi_write_png((std::filesystem::temp_directory_path() / "placement_bench_capture.png").string().c_str(), rt->width(),
                 rt->height(), 4, shot.data(), int(row));
  // The camera's colour runs from 0 to 1 and is scaled to the 0 to 255 of the pixels read.
  const engine::Color clear = capturer->benchCamera->backgroundColor;
  const Rgb clearRgb{int(clear.r * 255), int(clear.g * 255), int(clear.b * 255)};
  // Count, per third of the picture, the pixels that are not the clear colour.
  int drawn[3] = {0, 0, 0};
  for (int y = 0; y < rt->height(); ++y)
    for (int x = 0; x < rt->width(); ++x) {
      const std::size_t i = (std::size_t(y) * std::size_t(rt->width()) + std::size_t(x)) * 4;
      const Rgb c{pixels[i], pixels[i + 1], pixels[i + 2]};
      // A pixel counts when it is more than half opaque and clearly off the clear colour, which
      // leaves out faint edges. At a width of 600, columns 0 to 199 fall in third 0, 200 to 399 in
      // third 1 and the rest in third 2.
      if (pixels[i + 3] > 128 && Distance(c, clearRgb) > 40) ++drawn[std::min(2, x * 3 / rt->width())];
    }
  // More than half a percent of the picture: at 600 by 150, over 450 pixels.
  EXPECT_GT(drawn[0] + drawn[1] + drawn[2], rt->width() * rt->height() / 200) << "units drawn into the texture";
  // Slot i is centred at (i + 0.5) / 6 of the width: 0 in the left third, 2 in the middle one.
  EXPECT_GT(drawn[0], 0) << "slot 0 at the left";
  // Slot 2 is centred at 2.5 / 6, about 0.42 of the width, between one third and two thirds.
  EXPECT_GT(drawn[1], 0) << "slot 2 in the middle";
  // Exactly zero, so a unit placed on a wrong slot or reaching into slots 4 and 5 fails the test.
  EXPECT_EQ(drawn[2], 0) << "the right third's slots are empty";
}

}  // namespace
}  // namespace Skarnvald
