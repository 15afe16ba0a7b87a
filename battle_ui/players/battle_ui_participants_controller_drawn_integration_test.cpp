// The battle page over the scripted fight, drawn in the desktop window (Mesa llvmpipe on
// SDL's offscreen driver when there is no display): mid-fight, with the players panel,
// the captain panels of the fight in focus, the battle log and the countdown's waiting
// text over the battlefield. Checks are coarse: colours and light text pixels in the
// widgets' regions, never images. The screenshot goes to $TMPDIR/skv_round_hud_drawn/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/startup/game_manager.h"
#include "battle_ui/battle_log/battle_log_object.h"
#include "battle_ui/battle_log/battle_ui_battle_log.h"
#include "battle_ui/players/battle_ui_fighting_captains_controller.h"
#include "battle_ui/players/battle_ui_fighting_captains_stats.h"
#include "battle_ui/players/battle_ui_participant_object.h"
#include "battle_ui/players/battle_ui_participants_controller.h"
#include "battle_ui/round_hud/battle_ui_countdown_controller.h"
#include "battle_ui/testdata/fight_page_fixture.h"
#include "battlefield/battle_camera.h"
#include "engine/core/device_info.h"
#include "engine/core/node.h"
#include "engine/desktop/desktop_window.h"
#include "engine/desktop/gl_renderer.h"
#include "engine/scene3d_gl/scene3d_render_pass.h"
#include "engine/scene3d_gl/testdata/offscreen_scene_window.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_router.h"
#include "game/helpers/i_content_format.h"

namespace Skarnvald {
namespace {

struct Pixel {
  int r = 0, g = 0, b = 0;
};
int Distance(Pixel a, Pixel b) { return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}); }
Pixel ToPixel(engine::Color c) {
  return {int(std::lround(c.r * 255)), int(std::lround(c.g * 255)), int(std::lround(c.b * 255))};
}

class FixedContentFormat : public IContentFormat {
 public:
  explicit FixedContentFormat(bool landscape) : landscape_(landscape) {}
  bool ContentFormatIsLandscape() const override { return landscape_; }

 private:
  bool landscape_;
};

// The window's shape gives the run's format, as in the client.
class RoundHudDrawnTest : public testing::FightPageTest, public ::testing::WithParamInterface<bool> {
 protected:
  bool Landscape() const { return GetParam(); }

  void SetUp() override {
    FightPageTest::SetUp();
    if (HasFatalFailure()) return;
    kWidth = Landscape() ? 1280 : 720;
    kHeight = Landscape() ? 720 : 1280;
    format_ = std::make_unique<FixedContentFormat>(Landscape());
    formatLink_ = std::make_unique<engine::testing::ScopedLink<IContentFormat>>(format_.get());
    std::string error;
    pass_ = engine::testing::OpenOffscreenSceneWindow(window_, harness.world(), kWidth, kHeight,
                                                      "skv_round_hud_drawn_test_cache", true, &error);
    if (!pass_) GTEST_SKIP() << "no GL context: " << error;
    // A game manager that only follows the window's shape (no start-up of its own).
    GameManager::FollowScreenFormat(true);
    auto* gm = engine::Node::Create("Game Manager")->AddComponent<GameManager>();
    gm->runStartRoutine = false;
    harness.StepFrame();
    ASSERT_EQ(GUIManager::ContentFormatIsLandscape(), Landscape());
  }
  void TearDown() override {
    engine::testing::CloseOffscreenSceneWindow(window_, pass_);
    FightPageTest::TearDown();
    formatLink_.reset();
    GameManager::FollowScreenFormat(false);
    engine::DeviceInfo::ResetForTests();
  }

  void Draw(const std::string& shot) {
    Battlefield()->battlefieldCamera->SetupCamera(float(kWidth) / float(kHeight));
    harness.StepFrame();
    pixels_ = window_.renderer().ReadPixels(window_.drawableWidth(), window_.drawableHeight());
    const auto folder = std::filesystem::temp_directory_path() / "skv_round_hud_drawn";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(window_.WriteScreenshot(folder / (shot + ".png")));
  }
  Pixel PixelAt(int x, int y) const {
    x = std::clamp(x, 0, window_.drawableWidth() - 1);
    y = std::clamp(y, 0, window_.drawableHeight() - 1);
    const std::size_t i = (std::size_t(y) * std::size_t(window_.drawableWidth()) + std::size_t(x)) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }
  void ForEach(const engine::Node& node, const std::function<void(Pixel)>& visit) const {
    const engine::UiRect r = engine::PointerRouter::ScreenRect(node);
    const engine::Vector2 a = window_.CanvasToWindow(r.min), b = window_.CanvasToWindow(r.max);
    for (int y = int(std::min(a.y, b.y)); y < int(std::max(a.y, b.y)); ++y)
      for (int x = int(std::min(a.x, b.x)); x < int(std::max(a.x, b.x)); ++x)
        if (x >= 0 && y >= 0 && x < window_.drawableWidth() && y < window_.drawableHeight()) visit(PixelAt(x, y));
  }
  // Light pixels (text) in a node's rectangle.
  int TextPixels(const engine::Node& node, int level = 170) const {
    int n = 0;
    ForEach(node, [&](Pixel p) { n += p.r >= level && p.g >= level && p.b >= level; });
    return n;
  }
  // Pixels near `colour` in a node's rectangle.
  int PixelsNear(const engine::Node& node, Pixel colour, int tolerance = 30) const {
    int n = 0;
    ForEach(node, [&](Pixel p) { n += Distance(p, colour) <= tolerance; });
    return n;
  }
  int Area(const engine::Node& node) const {
    int n = 0;
    ForEach(node, [&](Pixel) { ++n; });
    return n;
  }

  int kWidth = 1280, kHeight = 720;
  std::unique_ptr<FixedContentFormat> format_;
  std::unique_ptr<engine::testing::ScopedLink<IContentFormat>> formatLink_;
  engine::DesktopWindow window_;
  std::shared_ptr<engine::Scene3dRenderPass> pass_;
  std::vector<std::uint8_t> pixels_;
};

TEST_P(RoundHudDrawnTest, MidFightThePlayersPanelCaptainsLogAndCountdownAreDrawnOverTheBattlefield) {
  EnterBuyRound(3000);
  BattleUI_Page* page = Page();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(StepUntil([&] { return !page->countdownController.Get()->isActive; }));
  StartFight();
  StepUntilClock(1.3f);  // the own fight is over, the other one goes on
  harness.StepFrames(10);
  Draw(Landscape() ? "round_hud_mid_fight_landscape" : "round_hud_mid_fight_portrait");

  // The players of the other fight and the knocked-out one are listed, each row with its
  // name in light text and its health bar's red fill.
  BattleUI_ParticipantsController* panel = page->participantController.Get();
  for (BattleUI_ParticipantObject* row : panel->Rows()) {
    const std::string id = row->BattlePlayer->Stats.ID;
    SCOPED_TRACE(id);
    const bool inFocus = id == "u-42" || id == "p2";
    ASSERT_EQ(row->node()->activeInHierarchy(), !inFocus);
    if (inFocus) continue;
    if (id == "p5") {
      // Out before the first update: only the defeated mark, no name or stats.
      EXPECT_GT(PixelsNear(*row->defeatedObject.Get(), {230, 64, 51}, 40), 20);
      continue;
    }
    EXPECT_GT(TextPixels(*row->playerNameLabel.Get()->node()), 30);
    if (id == "p3") {
      const int fill =
          PixelsNear(*row->healthBarFill.Get()->node(), ToPixel(BattleUI_ParticipantObject::PLACEHOLDER_RED));
      EXPECT_GT(fill, Area(*row->healthBarFill.Get()->node()) / 2) << "a full bar at the first health seen";
    }
  }
  // The fight in focus: both captain panels with their names.
  BattleUI_FightingCaptainsController* captains = page->fightingCaptainsController.Get();
  for (BattleUI_FightingCaptainsStats* side :
       {captains->leftCaptainElement.Get(), captains->rightCaptainElement.Get()}) {
    SCOPED_TRACE(side->node()->name());
    ASSERT_TRUE(side->node()->activeInHierarchy());
    EXPECT_GT(TextPixels(*side->playerNameLabel.Get()->node()), 30);
    EXPECT_GT(PixelsNear(*side->healthBarFill.Get()->node(), ToPixel(side->healthBarFill.Get()->color())), 50);
  }
  // The round HUD: the waiting text, and the damage meter's rows with their gold totals.
  engine::Label* countdown = page->countdownController.Get()->textLabel.Get();
  ASSERT_TRUE(countdown->node()->activeInHierarchy());
  EXPECT_GT(TextPixels(*countdown->node()), 80);
  BattleUI_BattleLog* log = page->battleLogController.Get();
  ASSERT_EQ(log->Rows().size(), 2u);
  for (BattleLogObject* row : log->Rows()) {
    SCOPED_TRACE(row->battleID);
    EXPECT_GT(PixelsNear(*row->damageAmountLabel.Get()->node(), {242, 199, 64}, 60), 15);
    EXPECT_GT(TextPixels(*row->unitNameLabel.Get()->node()), 20);
  }

  // The panel at alpha 0 (the match over): the names' text goes, and what shows there is
  // what the panel covers (the board, a captain model), as with the panel switched off.
  std::vector<engine::Node*> names;
  for (BattleUI_ParticipantObject* row : panel->Rows())
    if (row->node()->activeInHierarchy()) names.push_back(row->playerNameLabel.Get()->node());
  ASSERT_FALSE(names.empty());
  auto namePixels = [&] {
    std::vector<Pixel> out;
    for (engine::Node* name : names) ForEach(*name, [&](Pixel p) { out.push_back(p); });
    return out;
  };
  const std::vector<Pixel> withPanel = namePixels();
  page->SetUIState(UIState::GAME_END);
  harness.StepFrame();
  pixels_ = window_.renderer().ReadPixels(window_.drawableWidth(), window_.drawableHeight());
  const std::vector<Pixel> faded = namePixels();
  panel->node()->SetActive(false);
  harness.StepFrame();
  pixels_ = window_.renderer().ReadPixels(window_.drawableWidth(), window_.drawableHeight());
  const std::vector<Pixel> without = namePixels();
  panel->node()->SetActive(true);
  ASSERT_EQ(faded.size(), without.size());
  int differing = 0, changed = 0;
  for (std::size_t i = 0; i < faded.size(); ++i) {
    differing += Distance(faded[i], without[i]) > 24;
    changed += Distance(withPanel[i], without[i]) > 24;
  }
  EXPECT_GT(changed, static_cast<int>(faded.size()) / 10) << "the names are drawn while the panel shows";
  EXPECT_LT(differing, static_cast<int>(faded.size()) / 50 + 1) << "nothing of the faded panel is drawn";
}

INSTANTIATE_TEST_SUITE_P(Formats, RoundHudDrawnTest, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
  return info.param ? "Landscape" : "Portrait";
});

}  // namespace
}  // namespace Skarnvald
