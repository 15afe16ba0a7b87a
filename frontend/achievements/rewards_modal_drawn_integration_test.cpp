// The rewards dialog drawn in a window (Mesa offscreen when there is no display) in both
// layouts: the rank badge after a rank up and in dragon mode, then an achievement with its
// texts, each on the screen, legible and clear of the button. Screenshots go to
// $TMPDIR/rewards_shots/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/pages/page_config.h"
#include "app/pages/page_manager.h"
#include "app/startup/game_manager.h"
#include "battle_ui/rank/page_element_rank_indicator.h"
#include "engine/core/device_info.h"
#include "engine/core/node.h"
#include "engine/desktop/desktop_window.h"
#include "engine/scene3d_gl/testdata/offscreen_scene_window.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_router.h"
#include "frontend/achievements/page_element_achievement.h"
#include "frontend/achievements/rewards_modal.h"
#include "frontend/achievements/total_achievement_rank_object.h"
#include "frontend/main_page.h"
#include "frontend/testdata/front_end_dialog_fixture.h"
#include "game/helpers/page_state.h"
#include "online/data_manager.h"

namespace Skarnvald {
namespace {

// One run of the tests. The name ends up in the test's name and the screenshot's file name, so it
// must be unique and made of letters and digits.
struct Layout {
  const char* name;
  int width, height;
  GameFormatType format;
};
const Layout kLandscape{"Landscape", 1280, 720, GameFormatType::LANDSCAPE};
const Layout kPortrait{"Portrait", 720, 1280, GameFormatType::PORTRAIT};

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// Sets rank and points alone; elo_rank keeps its default.
Rank Ladder(int rank, int points) {
  Rank r;
  r.rank = rank;
  r.points = points;
  return r;
}

class RewardsModalDrawnTest : public testing_env::FrontEndDialogTest, public ::testing::WithParamInterface<Layout> {
 protected:
  // The order matters: the window gives the screen its size, the GameManager takes the format from
  // it in one frame, and the base SetUp and the dialogs come after that.
  void SetUp() override {
    std::string error;
    pass = engine::testing::OpenOffscreenSceneWindow(window, harness.world(), GetParam().width, GetParam().height,
                                                     "skv_rewards_drawn_cache", true, &error);
    // A skip here still leads to TearDown, with pass null.
    if (!pass) GTEST_SKIP() << "no GL context: " << error;
    GameManager::FollowScreenFormat(true);
    auto* gm = engine::Node::Create("Game Manager")->AddComponent<GameManager>();
    gm->runStartRoutine = false;
    harness.StepFrame();
    ASSERT_EQ(GUIManager::GameFormat(), GetParam().format);
    FrontEndDialogTest::SetUp();
    User user;
    // The stored score already contains the 40 points of the achievement below, so 1240 is where
    // the badge ends.
    user.AchievementScore = 1240;
    user.Rank = Ladder(20, 22);
    DataManager::User(user);
    shots = std::filesystem::temp_directory_path() / "rewards_shots";
    std::filesystem::create_directories(shots);
  }
  void TearDown() override {
    engine::testing::CloseOffscreenSceneWindow(window, pass);
    // These settings outlive the fixture and would carry over into the next layout's run.
    GameManager::FollowScreenFormat(false);
    engine::DeviceInfo::ResetForTests();
    DataManager::User(User{});
  }

  // Calls Setup directly instead of going through Rewards_Modal::Open, so no OnClose is set. The
  // pointer is kept because ButtonNode needs it.
  Rewards_Modal* Open(const APIHelper::GetStatusData& status) {
    modal = OpenModal<Rewards_Modal>(ModalType::REWARDS, [&](Rewards_Modal& m) { m.Setup(status); });
    return modal;
  }
  // Count reads the pixels saved here, so Draw has to be called again after a change on screen.
  void Draw(const std::string& name) {
    harness.StepFrame();
    pixels = window.renderer().ReadPixels(window.drawableWidth(), window.drawableHeight());
    EXPECT_TRUE(window.WriteScreenshot(shots / (name + "_" + GetParam().name + ".png")));
  }
  static engine::UiRect RectOf(const engine::Node& node) { return engine::PointerRouter::ScreenRect(node); }
  // Counts the pixels in the rectangle that the predicate accepts. The corners are sorted because
  // the conversion to window coordinates may turn the y axis round, and parts outside the window
  // are skipped.
  int Count(const engine::UiRect& r, const std::function<bool(Rgb)>& counts) const {
    const engine::Vector2 a = window.CanvasToWindow(r.min), b = window.CanvasToWindow(r.max);
    int n = 0;
    for (int y = int(std::min(a.y, b.y)); y < int(std::max(a.y, b.y)); ++y)
      for (int x = int(std::min(a.x, b.x)); x < int(std::max(a.x, b.x)); ++x) {
        if (x < 0 || y < 0 || x >= window.drawableWidth() || y >= window.drawableHeight()) continue;
        // Four bytes to a pixel, row after row: with a width of 1280, pixel (10, 2) starts at (2 *
        // 1280 + 10) * 4 = 10280. The fourth byte is not used.
        const std::size_t i = (std::size_t(y) * std::size_t(window.drawableWidth()) + std::size_t(x)) * 4;
        n += counts({pixels[i], pixels[i + 1], pixels[i + 2]});
      }
    return n;
  }
  // Near white; blue has the lower limit, so a warm white counts too.
  int Light(const engine::Node& node) const {
    return Count(RectOf(node), [](Rgb p) { return p.r > 200 && p.g > 200 && p.b > 170; });
  }
  bool OnScreen(const engine::UiRect& r) const {
    const engine::Vector2 a = window.CanvasToWindow(r.min), b = window.CanvasToWindow(r.max);
    // One pixel of slack takes up rounding at the window's edge.
    auto in = [&](engine::Vector2 p) {
      return p.x >= -1 && p.y >= -1 && p.x <= window.drawableWidth() + 1 && p.y <= window.drawableHeight() + 1;
    };
    return in(a) && in(b);
  }
  // Separation along one axis is enough, and touching edges count as apart.
  static bool Apart(const engine::UiRect& a, const engine::UiRect& b) {
    return a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.y <= b.min.y || b.max.y <= a.min.y;
  }
  engine::Node* ButtonNode() const { return modal->awesomeButton.Get()->node(); }

  engine::DesktopWindow window;
  std::shared_ptr<engine::Scene3dRenderPass> pass;
  std::vector<std::uint8_t> pixels;
  std::filesystem::path shots;
  Rewards_Modal* modal = nullptr;
};

TEST_P(RewardsModalDrawnTest, TheRankUpThenTheAchievementAreDrawnClearOfTheButton) {
  APIHelper::GetStatusData status;
  // Differs from the stored rank 20 with 22 points, so the queue holds the rank first and the
  // achievement second.
  status.rank = Ladder(19, 25);
  Achievement veteran;
  veteran.Type = AchievementType::VETERAN;
  veteran.CompletionScore = 40;
  veteran.GoalValue = 50;
  status.unclaimedAchievements = std::vector<Achievement>{veteran};
  ASSERT_NE(Open(status), nullptr);
  harness.StepSeconds(2.0);  // fade-in and the rank-up's data change
  Draw("rewards_rank");
  PageElement_RankIndicator* badge = modal->rankObject.Get();
  ASSERT_EQ(badge->rankLabel.Get()->text(), "19");
  const engine::UiRect badgeRect = RectOf(*badge->normalModeHolder.Get());
  EXPECT_TRUE(OnScreen(badgeRect));
  EXPECT_TRUE(OnScreen(RectOf(*ButtonNode())));
  EXPECT_TRUE(Apart(badgeRect, RectOf(*ButtonNode())));
  EXPECT_GT(Light(*badge->rankLabel.Get()->node()), 30) << "the rank number is legible";
  // Two of the three gems of rank 19 are lit: cyan in their slots, dark in the third.
  const auto cyan = [](Rgb p) { return p.b > 180 && p.g > 170 && p.r < 150; };
  // The index is the gem's number counted from one, so index 0 is not among these slots.
  EXPECT_GT(Count(RectOf(*badge->unEqualGems[1].Get()), cyan), 50);
  EXPECT_GT(Count(RectOf(*badge->unEqualGems[2].Get()), cyan), 50);
  EXPECT_LT(Count(RectOf(*badge->unEqualEmptyGems[3].Get()), cyan), 10);

  // A click through the pointer router, as a player's tap would arrive, leads to OnAwesome and the
  // next item.
  ASSERT_TRUE(engine::PointerRouter::Click(*ButtonNode()).clicked);
  // Half a second of delay, half a second of entry and 0.2 for the shine make 1.2, so at 1.4 the
  // parts stand still, though the score may still be counting.
  harness.StepSeconds(1.4);
  Draw("rewards_achievement");
  std::vector<engine::UiRect> texts;
  for (const auto* label :
       {&modal->achievementTitleLabel, &modal->achievementDescriptionLabel, &modal->achievementCompletedLabel}) {
    engine::Node* n = label->Get()->node();
    SCOPED_TRACE(n->name());
    // The sum of the channels finds light text of whatever tint; more than 40 such pixels are
    // taken as proof that glyphs were drawn.
    EXPECT_GT(Count(RectOf(*n), [](Rgb p) { return p.r + p.g + p.b > 400; }), 40);
    EXPECT_TRUE(OnScreen(RectOf(*n)));
    EXPECT_TRUE(Apart(RectOf(*n), RectOf(*ButtonNode())));
    texts.push_back(RectOf(*n));
  }
  EXPECT_TRUE(Apart(texts[0], texts[1]) && Apart(texts[1], texts[2])) << "the texts do not overlap";
  EXPECT_TRUE(Apart(RectOf(*modal->achievementObject.Get()), RectOf(*ButtonNode())));

  // The template's own tile shows the achievement's icon on its art, clear of the texts.
  auto* tile = modal->achievementObject.Get()->GetComponent<PageElement_Achievement>();
  ASSERT_NE(tile, nullptr);
  ASSERT_TRUE(tile->CurrentAchievement.has_value());
  EXPECT_EQ(tile->CurrentAchievement->Type, AchievementType::VETERAN);
  const engine::UiRect tileRect = RectOf(*tile->backgroundImage.Get()->node());
  EXPECT_TRUE(OnScreen(tileRect));
  for (const engine::UiRect& text : texts) EXPECT_TRUE(Apart(tileRect, text));
  // Within 12 of (20, 26, 36) on each channel: (30, 30, 40) still counts as bare panel, (33, 26,
  // 36) does not.
  const auto panel = [](Rgb p) {
    return std::abs(p.r - 20) < 12 && std::abs(p.g - 26) < 12 && std::abs(p.b - 36) < 12;
  };
  // A predicate that accepts everything gives the tile's area in window pixels, the base for the
  // quarter that may stay bare.
  const int tilePixels = Count(tileRect, [](Rgb) { return true; });
  EXPECT_LT(Count(tileRect, panel), tilePixels / 4) << "the tile's art covers its place";

  // The score badge counts from the score before this achievement up to the total.
  auto* score = modal->totalRanks.Get()->GetComponent<TotalAchievementRankObject>();
  ASSERT_NE(score, nullptr);
  // Time for the achievement's 40 points, from 1200 to 1240, plus 0.6 seconds to spare.
  harness.StepSeconds(40 * TotalAchievementRankObject::SECONDS_PER_POINT + 0.6);
  Draw("rewards_score");
  EXPECT_EQ(score->rankLabel.Get()->text(), "1,240");
  const engine::UiRect scoreRect = RectOf(*score->node());
  EXPECT_TRUE(OnScreen(scoreRect));
  EXPECT_TRUE(Apart(scoreRect, RectOf(*ButtonNode())));
  EXPECT_TRUE(Apart(scoreRect, tileRect));
  for (const engine::UiRect& text : texts) EXPECT_TRUE(Apart(scoreRect, text));
  // Blue is not tested, so gold digits pass as well as white ones.
  EXPECT_GT(Count(RectOf(*score->rankLabel.Get()->node()), [](Rgb p) { return p.r > 200 && p.g > 180; }), 30)
      << "the score is legible";
}

TEST_P(RewardsModalDrawnTest, ARatingRankCountsUpOnTheDragonEmblem) {
  // The two ranks differ in elo_rank alone, 80 against 1250, so this also proves that such a
  // difference counts as a change: without it the queue would be empty and the badge never set up.
  Rank stored = Ladder(1, 120);
  stored.elo_rank = 80;
  DataManager::UserRank(stored);
  APIHelper::GetStatusData status;
  status.rank = stored;
  status.rank->elo_rank = 1250;
  ASSERT_NE(Open(status), nullptr);
  harness.StepSeconds(2.3);
  Draw("rewards_rating");
  PageElement_RankIndicator* badge = modal->rankObject.Get();
  EXPECT_EQ(badge->dragonRankLabel.Get()->text(), "1,250");
  engine::Node* emblem = badge->dragonModeHolder.Get();
  EXPECT_TRUE(OnScreen(RectOf(*emblem)));
  // The red emblem behind the number.
  EXPECT_GT(Count(RectOf(*emblem), [](Rgb p) { return p.r > 140 && p.g < 80 && p.b < 80; }), 2000);
  EXPECT_GT(Count(RectOf(*badge->dragonRankLabel.Get()->node()), [](Rgb p) { return p.r > 220 && p.g > 200; }), 30);
}

TEST_P(RewardsModalDrawnTest, TheMainPageShowsTheBadgeApartFromItsButtons) {
  std::string error;
  // The configuration picks the address by page and format, so each layout is tested with the page
  // meant for it.
  const std::string address = GUIManager::Page()->pageConfig->GetAddress(PageState::MAIN, GetParam().format);
  auto t = engine::ContentStore::Of(harness.world()).LoadTemplateNow(address, error);
  ASSERT_TRUE(t) << error;
  auto* page = t->Instantiate(GUIManager::Page()->pageHolder.Get())->GetComponent<Main_Page>();
  ASSERT_NE(page, nullptr);
  harness.StepFrame();
  APIHelper::GetStatusData status;
  status.rank = Ladder(12, 50);  // three of four gems
  // The reported rank is stored first, so nothing has changed and CheckForRewards must leave the
  // dialog closed.
  DataManager::UserRank(*status.rank);
  page->CheckForRewards(status);
  harness.StepFrames(5);
  Draw("main_badge");
  EXPECT_FALSE(GUIManager::Modal()->ModalIsVisible());
  PageElement_RankIndicator* badge = page->rankIndicator.Get();
  const engine::UiRect icon = RectOf(*badge->rankIcon.Get()->node());
  EXPECT_TRUE(OnScreen(RectOf(*badge->normalModeHolder.Get())));
  for (const char* other : {"Player Name", "Lobby Button", "Play Button", "Plusstats Button", "Inventory Button"}) {
    SCOPED_TRACE(other);
    engine::Node* n = page->node()->Find(other);
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(Apart(RectOf(*badge->normalModeHolder.Get()), RectOf(*n)));
  }
  // The copper tier's purple shield, its number and three lit gems.
  EXPECT_GT(Count(icon, [](Rgb p) { return p.r > 90 && p.b > 120 && p.g < 110; }), 1000);
  EXPECT_GT(Light(*badge->rankLabel.Get()->node()), 30);
  const auto cyan = [](Rgb p) { return p.b > 180 && p.g > 170 && p.r < 150; };
  int lit = 0;
  // A gem adds one when more than 50 cyan pixels lie in its place, so this counts gems and not
  // pixels.
  for (const auto& gem : badge->equalGems) lit += Count(RectOf(*gem.Get()), cyan) > 50;
  EXPECT_EQ(lit, 3);
}

// Each test runs once in each layout, under a name ending in Landscape or Portrait.
INSTANTIATE_TEST_SUITE_P(Layouts, RewardsModalDrawnTest, ::testing::Values(kLandscape, kPortrait),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Skarnvald
