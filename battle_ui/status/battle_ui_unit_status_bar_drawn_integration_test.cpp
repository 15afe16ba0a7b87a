// The scripted fight drawn mid-way with the battle page over the battlefield (Mesa
// llvmpipe on SDL's offscreen driver when there is no display): each unit of the fight in
// focus has its bar drawn just above it, health in its team's colour. Checks are coarse:
// colour counts in regions, never images. The screenshot goes to $TMPDIR/skv_statusbars/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "battle_ui/info_box/battle_ui_info_box_unit.h"
#include "battle_ui/status/testdata/status_bar_match_fixture.h"
#include "battlefield/battle_camera.h"
#include "engine/core/device_info.h"
#include "engine/core/node.h"
#include "engine/desktop/desktop_window.h"
#include "engine/desktop/gl_renderer.h"
#include "engine/scene3d_gl/scene3d_render_pass.h"
#include "engine/scene3d_gl/testdata/offscreen_scene_window.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/rect_transform.h"

namespace Skarnvald {
namespace {

struct Rgb {
  int r = 0, g = 0, b = 0;
};
int Distance(Rgb a, Rgb b) { return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}); }

// The placeholder fills of the south team and of the other team.
constexpr Rgb kGreen{70, 200, 85};
constexpr Rgb kRed{215, 60, 50};

class StatusBarDrawnTest : public testing::StatusBarMatchTest {
 protected:
  static constexpr int kWidth = 540, kHeight = 960;

  void SetUp() override {
    StatusBarMatchTest::SetUp();
    if (HasFatalFailure()) return;
    std::string error;
    pass_ = engine::testing::OpenOffscreenSceneWindow(window_, harness.world(), kWidth, kHeight,
                                                      "skv_statusbars_drawn_cache", true, &error);
    if (!pass_) GTEST_SKIP() << "no GL context: " << error;
  }
  void TearDown() override {
    engine::testing::CloseOffscreenSceneWindow(window_, pass_);
    StatusBarMatchTest::TearDown();
    engine::DeviceInfo::ResetForTests();
  }

  void Draw(const std::string& shot) {
    harness.StepFrame();
    pixels_ = window_.renderer().ReadPixels(window_.drawableWidth(), window_.drawableHeight());
    const auto folder = std::filesystem::temp_directory_path() / "skv_statusbars";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(window_.WriteScreenshot(folder / (shot + ".png")));
  }
  // Window pixels, rows top first.
  Rgb At(int x, int y) const {
    x = std::clamp(x, 0, window_.drawableWidth() - 1);
    y = std::clamp(y, 0, window_.drawableHeight() - 1);
    const std::size_t i = (std::size_t(y) * std::size_t(window_.drawableWidth()) + std::size_t(x)) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }
  struct Box {
    int x0, y0, x1, y1;
  };
  Box WindowBox(const engine::Node& node) const {
    const engine::UiRect r = engine::PointerRouter::ScreenRect(node);
    const engine::Vector2 a = window_.CanvasToWindow(r.min), b = window_.CanvasToWindow(r.max);
    return {int(std::min(a.x, b.x)), int(std::min(a.y, b.y)), int(std::max(a.x, b.x)), int(std::max(a.y, b.y))};
  }
  // Share of the box's pixels within 40 of `colour`.
  double ShareNear(const Box& box, Rgb colour) const {
    int near = 0, all = 0;
    for (int y = box.y0; y < box.y1; ++y)
      for (int x = box.x0; x < box.x1; ++x, ++all) near += Distance(At(x, y), colour) <= 40;
    return all ? double(near) / all : 0.0;
  }
  // Where the unit's feet are drawn, in window pixels (rows top first).
  engine::Vector2 Feet(BoardUnit* unit) const {
    const engine::Vector3 v = GUIManager::Camera()->CurrentBaseCamera()->WorldToViewportPoint(unit->node()->position());
    return {v.x * float(kWidth), (1 - v.y) * float(kHeight)};
  }

  engine::DesktopWindow window_;
  std::shared_ptr<engine::Scene3dRenderPass> pass_;
  std::vector<std::uint8_t> pixels_;
};

TEST_F(StatusBarDrawnTest, MidFightEachUnitInFocusHasItsBarDrawnAboveIt) {
  EnterAndBuy();
  Battlefield()->battlefieldCamera->SetupCamera(float(kWidth) / float(kHeight));
  PlayRound();
  StepUntilClock(0.7f);
  Draw("status_bars_mid_fight");

  std::vector<BoardUnit*> units{Unit("m1"), Unit("o1"), Unit("e1")};
  for (BoardUnit* unit : units) {
    SCOPED_TRACE(unit->node()->name());
    BattleUI_UnitStatusBar* bar = BarOf(unit);
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->node()->activeInHierarchy());
    engine::Node* health = bar->healthBarFill.Get()->node();
    const Box box = WindowBox(*health);
    const engine::Vector2 feet = Feet(unit);
    // On the screen, centred over the unit, a little above its feet.
    EXPECT_GE(box.x0, 0);
    EXPECT_LE(box.x1, kWidth);
    EXPECT_LT(box.x0, feet.x);
    EXPECT_GT(box.x1, feet.x);
    EXPECT_LT(box.y1, feet.y) << "above the feet";
    EXPECT_GT(box.y0, feet.y - 200) << "not far above";
    // Health drawn in its team's colour over most of the bar (m1 has lost a tenth).
    const Rgb team = unit->UnitData()->IsSouthTeam ? kGreen : kRed;
    const Rgb other = unit->UnitData()->IsSouthTeam ? kRed : kGreen;
    EXPECT_GT(ShareNear(box, team), 0.6) << box.x0 << "," << box.y0 << " " << box.x1 << "," << box.y1;
    EXPECT_LT(ShareNear(box, other), 0.05);
  }
  // m1 was hit to 450 of 500: the right tenth of its bar is not the fill's colour.
  const Box m1 = WindowBox(*BarOf(Unit("m1"))->healthBarFill.Get()->node());
  const int w = m1.x1 - m1.x0;
  const Rgb m1Team = Unit("m1")->UnitData()->IsSouthTeam ? kGreen : kRed;
  EXPECT_LT(ShareNear({m1.x1 - w / 12, m1.y0, m1.x1, m1.y1}, m1Team), 0.2);
  EXPECT_GT(ShareNear({m1.x0, m1.y0, m1.x0 + w / 2, m1.y1}, m1Team), 0.8);
}

TEST_F(StatusBarDrawnTest, TheSelectedUnitsInfoBoxIsDrawnOverTheFight) {
  EnterAndBuy();
  Battlefield()->battlefieldCamera->SetupCamera(float(kWidth) / float(kHeight));
  PlayRound();
  StepUntilClock(0.55f);
  BattleUI_InfoBoxUnit* box = Page()->infoBoxUnit.Get();
  ASSERT_NE(box, nullptr);
  Page()->UnitSelection(Unit("m1"));
  StepFrames(30);
  Draw("info_box_mid_fight");
  // The health text and its bar, drawn inside the frame on the screen.
  const Box frame = WindowBox(*box->frameHolder->node());
  EXPECT_GE(frame.x0, 0);
  EXPECT_LE(frame.x1, kWidth);
  const Box health = WindowBox(*box->hpBarFill.Get()->node());
  EXPECT_GE(health.x0, frame.x0);
  EXPECT_LE(health.x1, frame.x1);
  EXPECT_GT(ShareNear({health.x0, health.y0, health.x0 + (health.x1 - health.x0) * 8 / 10, health.y1}, {64, 191, 77}),
            0.4)
      << "the health fill";
  int light = 0;
  const Box text = WindowBox(*box->hpLabel.Get()->node());
  for (int y = text.y0; y < text.y1; ++y)
    for (int x = text.x0; x < text.x1; ++x) light += At(x, y).r > 200 && At(x, y).g > 200 && At(x, y).b > 200;
  EXPECT_GT(light, 20) << "the health text \"450/500\"";
}

}  // namespace
}  // namespace Skarnvald
