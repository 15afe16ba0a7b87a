// The placement screen on the battle page's template, without a server: the clouds'
// lanes, a screen hidden before its place's delay, the single set-up, and the tutorial's
// variant.
#include "battle_ui/match_end/battle_ui_match_placement_end_screen.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/pages/gui_manager.h"
#include "app/pages/modal_manager.h"
#include "app/widgets/main_button.h"
#include "battle_ui/testdata/battle_ui_fixture.h"
#include "engine/core/node.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "frontend/achievements/rewards_modal.h"
#include "frontend/frontend_page_types.h"
#include "online/data_manager.h"
#include "text/translated_term.h"

namespace Skarnvald {
namespace {

// A landscape battle page whose session already holds standings with the own player third, so a
// plain Setup finds them without waiting. Tests that need other standings replace them first.
class EndScreenTemplateTest : public testing::BattleUITest {
 protected:
  void SetUp() override {
    BattleUITest::SetUp();
    BattleUI_Page* page = MakePage(GameFormatType::LANDSCAPE);
    ASSERT_NE(page, nullptr);
    screen = page->endScreenController.Get();
    ASSERT_NE(screen, nullptr);
    User user;
    // Must equal the ID in the standings entry below: a player missing from the standings counts
    // as place 1, and the tests that expect 3 would fail.
    user.ID = "u-42";
    DataManager::User(user);
    auto standings = std::make_shared<PostMatchData>();
    standings->Players = std::vector<std::shared_ptr<BattlePlayer>>{};
    auto me = std::make_shared<BattlePlayer>();
    me->Stats.ID = "u-42";
    me->Stats.Place = 3;
    standings->Players->push_back(me);
    DataManager::LatestPostMatchData(standings);
  }
  // The standings are held statically by DataManager and outlive the page, so they are cleared
  // here to keep them out of the next test.
  void TearDown() override { DataManager::LatestPostMatchData(nullptr); }
  // Counts 60 frames to a second, plus one so that a delay of exactly this length has run out:
  // Seconds(5) steps 301 frames.
  void Seconds(float s) { harness.StepFrames(static_cast<int>(s * 60) + 1); }
  bool ButtonShown() const {
    MainButton* b = screen->nextScreenButton.Get();
    return b && b->node()->activeInHierarchy();
  }

  BattleUI_MatchPlacementEndScreen* screen = nullptr;
};

TEST_F(EndScreenTemplateTest, CloudsDriftAlongTheirLanesAndRestartAtTheLaneStart) {
  screen->Setup();
  // Just past the 2 second SETUP_DELAY: the screen is up, while the place's own delay has barely
  // begun.
  Seconds(2.1f);
  ASSERT_TRUE(screen->isCloudsActive);
  engine::RectTransform* bottom = screen->cloud1.Get();
  engine::RectTransform* top = screen->cloud3.Get();
  const float x = bottom->anchoredPosition.x;
  harness.StepFrame();
  // The speed is a distance per frame, not per second, so one frame at the default speed of 1
  // moves the cloud by 1.
  EXPECT_NEAR(bottom->anchoredPosition.x - x, screen->cloudMovementspeed, 1e-4f);  // a step per frame
  // A step past the end of the lane puts the cloud at the lane's start on that frame.
  screen->cloudMovementspeed = 100000;
  harness.StepFrame();
  // One cloud of each lane is checked: cloud1 runs along the bottom lane, cloud3 along the top.
  EXPECT_EQ(bottom->anchoredPosition, screen->cloudBottomStartPoint.Get()->anchoredPosition);
  EXPECT_EQ(top->anchoredPosition, screen->cloudTopStartPoint.Get()->anchoredPosition);
}

TEST_F(EndScreenTemplateTest, AScreenHiddenBeforeItsPlaceDelayAsksNothingAndShowsNoButtons) {
  screen->Setup();
  Seconds(2.1f);
  ASSERT_TRUE(screen->node()->activeSelf());
  EXPECT_EQ(screen->Place(), 3);
  // The flag is decided when the sequence starts, well before the button it allows is shown.
  EXPECT_TRUE(screen->showSpectateButton);
  // Hidden about 0.1 seconds into the 3.5 second place delay. The next five seconds run past the
  // moment it would have ended, and showing the screen again must not resume it.
  screen->node()->SetActive(false);
  Seconds(5);
  EXPECT_EQ(screen->tweenID, 0);
  screen->node()->SetActive(true);
  Seconds(1);
  EXPECT_FALSE(ButtonShown());
}

TEST_F(EndScreenTemplateTest, ASecondSetupDoesNothingAndTheButtonsComeAfterThePlaceDelay) {
  screen->Setup();
  Seconds(2.1f);
  // The screen appears at 2 seconds and its buttons are due at 5.5, so they are still missing at
  // about 5.4 and there at about 5.8. Had this call restarted the sequence, they would not come
  // before about 7.6.
  screen->Setup();
  Seconds(3.3f);
  EXPECT_FALSE(ButtonShown());
  Seconds(0.4f);
  // Without a REST client the status comes back empty at once: no rewards, the buttons.
  EXPECT_TRUE(ButtonShown());
  EXPECT_TRUE(screen->spectateButton.Get()->node()->activeSelf());
  // A second child would mean the art had been created twice.
  EXPECT_EQ(screen->graphics.Get()->childCount(), 1);
}

// A knocked-out player whose standings are late is never told a place they did not get:
// past the wait the screen offers the exit alone, and the place follows the late reply.
TEST_F(EndScreenTemplateTest, WithoutStandingsNoPlaceIsShownAndTheExitComes) {
  // Drops the third place stored by SetUp.
  DataManager::LatestPostMatchData(nullptr);
  int exits = 0;
  screen->OnButtonExitClick = [&] { ++exits; };
  screen->Setup();
  // About 7 seconds in, the 10 second wait that began at 2 is still running, so nothing shows yet;
  // the next step ends at about 17, past its end at 12.
  Seconds(BattleUI_MatchPlacementEndScreen::SETUP_DELAY + 5);
  EXPECT_FALSE(screen->node()->activeSelf());
  EXPECT_FALSE(ButtonShown());
  Seconds(BattleUI_MatchPlacementEndScreen::STANDINGS_WAIT);
  ASSERT_TRUE(screen->node()->activeSelf());
  // 0 means that no place has been read yet, unlike 1, which also stands for a player missing from
  // the standings.
  EXPECT_EQ(screen->Place(), 0);
  EXPECT_EQ(screen->graphics.Get()->childCount(), 0);
  EXPECT_FALSE(screen->graphics.Get()->activeSelf());
  ASSERT_TRUE(ButtonShown());
  EXPECT_FALSE(screen->spectateButton.Get()->node()->activeSelf());
  EXPECT_TRUE(harness.LogContains("no standings after"));
  screen->nextScreenButton.Get()->clickBehaviour.Get()->OnButtonClick();
  EXPECT_EQ(exits, 1);

  auto standings = std::make_shared<PostMatchData>();
  standings->Players = std::vector<std::shared_ptr<BattlePlayer>>{};
  auto me = std::make_shared<BattlePlayer>();
  me->Stats.ID = "u-42";
  me->Stats.Place = 4;
  standings->Players->push_back(me);
  // Place 4 differs from the fixture's 3, so the check below can only pass with these late
  // standings.
  DataManager::LatestPostMatchData(standings);
  Seconds(1.5f);
  EXPECT_EQ(screen->Place(), 4);
  EXPECT_EQ(screen->graphics.Get()->childCount(), 1);
  EXPECT_TRUE(screen->graphics.Get()->activeSelf());
}

TEST_F(EndScreenTemplateTest, TheTutorialVariantShowsVictoryAndAnAwesomeButtonThatRaisesExit) {
  int exits = 0;
  screen->OnButtonExitClick = [&] { ++exits; };
  // This variant skips both the set-up delay and the standings: the screen is active at once, and
  // the art is that of 1st place although the session says third.
  screen->TutorialPlacement(true);
  EXPECT_TRUE(screen->node()->activeSelf());
  Seconds(3.6f);
  EXPECT_FALSE(screen->isInitialized);
  EXPECT_EQ(screen->graphics.Get()->GetChild(0)->name(), "Placement 1");
  EXPECT_NEAR(screen->victorySignCanvas.Get()->alpha(), 1, 1e-3f);
  ASSERT_TRUE(ButtonShown());
  std::string label = screen->nextScreenButton.Get()->buttonLabel.Get()->text();
  std::string awesome = TranslatedTerm::Common::Awesome();
  // The button shows its label in capitals. The cast matters because toupper is undefined for
  // negative char values, which non-ASCII text can hold.
  for (char& c : awesome) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(label, awesome);
  EXPECT_FALSE(screen->spectateButton.Get()->node()->activeSelf());
  screen->nextScreenButton.Get()->clickBehaviour.Get()->OnButtonClick();
  EXPECT_EQ(exits, 1);
}

TEST_F(EndScreenTemplateTest, AStatusWithRewardsOpensTheRewardsDialogAndTheButtonsComeWhenItCloses) {
  RegisterFrontendPageTypes();
  // Looks at the button's own flag, not ButtonShown: Setup never runs here, so the screen above it
  // stays inactive and the button would count as hidden throughout.
  const auto exitShown = [this] { return screen->nextScreenButton.Get()->node()->activeSelf(); };
  ASSERT_FALSE(exitShown());
  APIHelper::GetStatusData status;
  Achievement won;
  won.CompletionScore = 10;
  status.unclaimedAchievements = std::vector<Achievement>{won};
  screen->CheckForRewards(status);
  ASSERT_TRUE(harness.StepUntil([] { return GUIManager::Modal()->ModalIsVisible(); }, 60));
  auto* rewards = dynamic_cast<Rewards_Modal*>(GUIManager::Modal()->CurrentModal());
  ASSERT_NE(rewards, nullptr);
  // Gives the buttons time to appear wrongly while the dialog is still open; only closing it may
  // bring them.
  Seconds(1.2f);
  EXPECT_FALSE(exitShown());
  rewards->awesomeButton.Get()->OnButtonClick();
  ASSERT_TRUE(harness.StepUntil([] { return !GUIManager::Modal()->ModalIsVisible(); }, 60));
  EXPECT_TRUE(exitShown());

  // Nothing to show: no dialog, the buttons at once.
  screen->nextScreenButton.Get()->node()->SetActive(false);
  screen->CheckForRewards(APIHelper::GetStatusData{});
  EXPECT_TRUE(exitShown());
  EXPECT_FALSE(GUIManager::Modal()->ModalIsVisible());
}

}  // namespace
}  // namespace Skarnvald
