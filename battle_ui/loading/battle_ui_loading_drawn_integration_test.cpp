// The battle loading screen with eight participants, and with three, drawn in the desktop
// window (Mesa llvmpipe on SDL's offscreen driver when there is no display) in both
// formats: every frame lit after the intro with its name in light text and its captain's
// view drawn; three frames stand in the middle of the screen.
// Checks are coarse pixel counts; the screenshots go to $TMPDIR/skv_loading_drawn/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/startup/game_manager.h"
#include "battle_ui/loading/battle_loading_player_frame_version3.h"
#include "battle_ui/loading/battle_ui_loading.h"
#include "battle_ui/testdata/fight_page_fixture.h"
#include "battle_ui/testdata/loading_players.h"
#include "battlefield/battle_camera.h"
#include "engine/core/device_info.h"
#include "engine/core/node.h"
#include "engine/desktop/desktop_window.h"
#include "engine/desktop/gl_renderer.h"
#include "engine/scene3d_gl/scene3d_render_pass.h"
#include "engine/scene3d_gl/testdata/offscreen_scene_window.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/raw_image.h"
#include "frontend/frontend_page_types.h"
#include "game/helpers/i_content_format.h"

namespace Skarnvald {
namespace {

struct Pixel {
  int r = 0, g = 0, b = 0;
};

// Answers with the orientation it was built with, so the test parameter decides the layout.
class FixedContentFormat : public IContentFormat {
 public:
  explicit FixedContentFormat(bool landscape) : landscape_(landscape) {}
  bool ContentFormatIsLandscape() const override { return landscape_; }

 private:
  bool landscape_;
};

// Each test runs once per format, the parameter being true for landscape. The fixture opens a
// window of matching size on the harness's world, and the tests then count pixels in the picture
// taken by the last Draw.
class LoadingDrawnTest : public testing::FightPageTest, public ::testing::WithParamInterface<bool> {
 protected:
  bool Landscape() const { return GetParam(); }

  void SetUp() override {
    FightPageTest::SetUp();
    // A fatal failure in the base set-up only returns from that function, so it has to be checked
    // before the harness is used here.
    if (HasFatalFailure()) return;
    RegisterFrontendPageTypes();
    width_ = Landscape() ? 1280 : 720;
    height_ = Landscape() ? 720 : 1280;
    format_ = std::make_unique<FixedContentFormat>(Landscape());
    // The link holds a plain pointer to format_, so format_ has to outlive it. TearDown drops the
    // link first, and the order of the members gives the same result on destruction.
    formatLink_ = std::make_unique<engine::testing::ScopedLink<IContentFormat>>(format_.get());
    std::string error;
    pass_ = engine::testing::OpenOffscreenSceneWindow(window_, harness.world(), width_, height_,
                                                      "skv_loading_drawn_test_cache", true, &error);
    // Without a GL context the test is skipped, not failed. The macro returns from SetUp, and the
    // test body does not run.
    if (!pass_) GTEST_SKIP() << "no GL context: " << error;
    GameManager::FollowScreenFormat(true);
    auto* gm = engine::Node::Create("Game Manager")->AddComponent<GameManager>();
    // Switched off before the first frame is stepped, so the manager's start routine is already
    // disabled when that frame runs.
    gm->runStartRoutine = false;
    harness.StepFrame();
    // Confirms that the chosen format has taken effect; otherwise both parameters could end up
    // testing the same layout.
    ASSERT_EQ(GUIManager::ContentFormatIsLandscape(), Landscape());
  }
  // The window closes while the harness's world still exists, as the base class is torn down after
  // it. The screen format and device info are reset through static calls, so the next test does
  // not inherit them.
  void TearDown() override {
    engine::testing::CloseOffscreenSceneWindow(window_, pass_);
    FightPageTest::TearDown();
    formatLink_.reset();
    GameManager::FollowScreenFormat(false);
    engine::DeviceInfo::ResetForTests();
  }

  // Steps one frame and then copies the picture into pixels_. It must run before TextPixels or
  // ModelPixels, which read that copy and not the live window.
  void Draw(const std::string& shot) {
    harness.StepFrame();
    pixels_ = window_.renderer().ReadPixels(window_.drawableWidth(), window_.drawableHeight());
    const auto folder = std::filesystem::temp_directory_path() / "skv_loading_drawn";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(window_.WriteScreenshot(folder / (shot + ".png")));
  }
  // Visits the drawn pixels under a node's screen rectangle. The corners are sorted with min and
  // max because the conversion to window coordinates may swap top and bottom. Parts outside the
  // window are left out, so a node wholly off screen yields no visits.
  void ForEach(const engine::Node& node, const std::function<void(Pixel)>& visit) const {
    const engine::UiRect r = engine::PointerRouter::ScreenRect(node);
    const engine::Vector2 a = window_.CanvasToWindow(r.min), b = window_.CanvasToWindow(r.max);
    for (int y = int(std::min(a.y, b.y)); y < int(std::max(a.y, b.y)); ++y)
      for (int x = int(std::min(a.x, b.x)); x < int(std::max(a.x, b.x)); ++x)
        if (x >= 0 && y >= 0 && x < window_.drawableWidth() && y < window_.drawableHeight()) {
          // Four bytes per pixel, row after row: in a window 1280 wide, x 10 and y 2 give (2 *
          // 1280 + 10) * 4 = 10280. The fourth byte is not used.
          const std::size_t i = (std::size_t(y) * std::size_t(window_.drawableWidth()) + std::size_t(x)) * 4;
          visit({pixels_[i], pixels_[i + 1], pixels_[i + 2]});
        }
  }
  int TextPixels(const engine::Node& node, int level = 170) const {
    int n = 0;
    // All three channels must reach the level, so (200, 200, 160) does not count at the default of
    // 170.
    ForEach(node, [&](Pixel p) { n += p.r >= level && p.g >= level && p.b >= level; });
    return n;
  }
  // Pixels that differ from the view's plain backdrop: the captain drawn.
  int ModelPixels(const engine::Node& node) const {
    int n = 0;
    // The largest difference in a single channel decides. (50, 50, 50) is at most 27 away from the
    // backdrop and is not counted; (60, 50, 50) differs by 37 in red and is.
    ForEach(node, [&](Pixel p) { n += std::max({std::abs(p.r - 23), std::abs(p.g - 26), std::abs(p.b - 36)}) > 30; });
    return n;
  }

  int width_ = 1280, height_ = 720;
  std::unique_ptr<FixedContentFormat> format_;
  std::unique_ptr<engine::testing::ScopedLink<IContentFormat>> formatLink_;
  engine::DesktopWindow window_;
  std::shared_ptr<engine::Scene3dRenderPass> pass_;
  std::vector<std::uint8_t> pixels_;
};

// Checks the full grid, where each of the eight participants must have a legible name and a
// visible model.
TEST_P(LoadingDrawnTest, EightFramesWithNamesAndCaptainsAfterTheIntro) {
  StartMatchServer();
  Send(testing::Enter(testing::kEight), [&] { return engine->SceneIsReady() && Page() != nullptr; });
  BattleUI_Loading* loading = Page()->loadingScreen.Get();
  ASSERT_NE(loading, nullptr);
  ASSERT_TRUE(StepUntil([&] { return loading->IntroPlayed(); }));
  // IntroPlayed turns true as the intro starts, not when it ends. The eighth frame waits 7 * 0.1 s
  // and fades for 0.2 s, so all are fully lit after about 0.9 s.
  harness.StepSeconds(1.5);
  Draw(Landscape() ? "loading_landscape" : "loading_portrait");
  for (std::size_t i = 0; i < testing::kEight.size(); ++i) {
    SCOPED_TRACE(testing::kEight[i].name);
    BattleLoading_PlayerFrame_Version3* frame = loading->playerFrames[i].Get();
    EXPECT_GT(TextPixels(*frame->labelName.Get()->node()), 20);
    EXPECT_GT(ModelPixels(*frame->rawImageRenderTexture.Get()->node()), 200) << "the captain is drawn in its view";
  }
}

// Covers a match that does not fill the grid. Besides names and models, it gathers the outer edges
// of the three frames to check that the group is centred and fits the window.
TEST_P(LoadingDrawnTest, ThreeFramesStandInTheMiddleWithNamesAndCaptains) {
  StartMatchServer();
  const std::vector<testing::Participant> three(testing::kEight.begin(), testing::kEight.begin() + 3);
  Send(testing::Enter(three), [&] { return engine->SceneIsReady() && Page() != nullptr; });
  BattleUI_Loading* loading = Page()->loadingScreen.Get();
  ASSERT_NE(loading, nullptr);
  ASSERT_TRUE(StepUntil([&] { return loading->IntroPlayed(); }));
  harness.StepSeconds(1.5);
  Draw(Landscape() ? "loading_three_landscape" : "loading_three_portrait");
  // Start values beyond any real coordinate, so the first frame replaces both.
  float left = 1e9f, right = -1e9f;
  for (std::size_t i = 0; i < three.size(); ++i) {
    SCOPED_TRACE(three[i].name);
    BattleLoading_PlayerFrame_Version3* frame = loading->playerFrames[i].Get();
    EXPECT_GT(TextPixels(*frame->labelName.Get()->node()), 20);
    EXPECT_GT(ModelPixels(*frame->rawImageRenderTexture.Get()->node()), 200) << "the captain is drawn in its view";
    const engine::UiRect r = engine::PointerRouter::ScreenRect(*frame->node());
    const engine::Vector2 a = window_.CanvasToWindow(r.min), b = window_.CanvasToWindow(r.max);
    left = std::min({left, a.x, b.x});
    right = std::max({right, a.x, b.x});
  }
  // The widest row (the first) is centred on the window, within a pixel or two.
  EXPECT_NEAR((left + right) / 2, window_.drawableWidth() / 2.0f, 2);
  // The pixel counts ignore whatever lies outside the window, so a frame cut off at the side could
  // still pass them; these two checks would catch it.
  EXPECT_GT(left, 0);
  EXPECT_LT(right, window_.drawableWidth());
}

// Bool() supplies false and then true. The lambda turns them into readable test name endings,
// which must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Formats, LoadingDrawnTest, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
  return info.param ? "Landscape" : "Portrait";
});

}  // namespace
}  // namespace Skarnvald
