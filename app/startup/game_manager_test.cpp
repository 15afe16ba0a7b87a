/*
 * Boots a game manager against the frame fixture's recorded services and checks the start-up
 * order, the routing to the first page, tutorial mode and the resume check. A test boots with its
 * settings, steps frames until the start routine finishes or fails, then compares the recorded
 * events, the current page and the stored prefs. Tests that need no start-up switch the routine
 * off and call the methods directly. The game manager is a singleton, so a test that boots more
 * than once rebuilds the whole fixture in between.
 */
#include "app/startup/game_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "app/testdata/frame_test_fixture.h"
#include "engine/data/prefs.h"

namespace Skarnvald::frame_test {
namespace {

class GameManagerTest : public FrameTest {
 protected:
  // The settings are applied right after the component is added and before any frame is stepped,
  // so the start routine already sees them when it runs.
  GameManager* Boot(std::function<void(GameManager&)> settings = nullptr) {
    engine::Node* node = engine::Node::Create("Game Manager");
    gm = node->AddComponent<GameManager>();
    if (settings) settings(*gm);
    return gm;
  }
  // Steps until the start routine routed (or stopped).
  bool RunStartUp() {
    // A failed start-up also ends the wait with true; false means that neither end was reached
    // within the limit. Tests that care which one it was check startupFailed() themselves.
    bool ok = h.StepUntil([&] { return gm->startupFinished() || gm->startupFailed(); }, 600);
    Settle();
    return ok;
  }
  // The recorded steps without the fade completions, whose frame depends on timing.
  std::vector<std::string> Steps() {
    std::vector<std::string> out;
    // rfind with position 0 can match only at the start of the event, so it works as a prefix
    // test: "background:x" is dropped, "show:LOADING" stays.
    for (const auto& e : Events())
      if (e.rfind("showComplete:", 0) != 0 && e.rfind("beforeShowDone:", 0) != 0 && e.rfind("background:", 0) != 0 &&
          e.rfind("captain:", 0) != 0)
        out.push_back(e);
    return out;
  }
  GameManager* gm = nullptr;
};

TEST_F(GameManagerTest, StartsInItsFixedOrderAndReachesTheConnectingPage) {
  Boot();
  ASSERT_TRUE(RunStartUp());
  EXPECT_FALSE(gm->startupFailed());
  // The whole sequence is compared, so an added, lost or moved step fails. It fixes, among others,
  // that the loading page is up before the first manager is created, that the content check comes
  // before the asset manager, and that the video starts before the loading page hides.
  EXPECT_EQ(Joined(Steps()),
            "addRestClient addInputManager beforeShow:LOADING show:LOADING created:BATTLE created:QUALITY touch:1 "
            "initQuality checkAssets created:ASSET initAssets created:AUDIO initAudio playVideo hide:LOADING "
            "beforeShow:CONNECTING show:CONNECTING");
  EXPECT_EQ(Current(), PageState::CONNECTING);
  // The start-up pages leave no history, so there is no way back to them from the first real page.
  EXPECT_FALSE(Pages().HistoryExists());
  EXPECT_TRUE(h.LogContains("START CONNECT FLOW"));
  // Start-up stores the moment too, so the half hour of the resume check counts from this launch
  // and not from an earlier run.
  EXPECT_EQ(engine::Prefs::Default().GetString("appresume"), std::to_string(now));
  EXPECT_EQ(engine::Links::Get<IGameStarter>(), gm);
}

TEST_F(GameManagerTest, LandscapeRunPicksLandscapeVariantsAndNoTouchInput) {
  // Testing mode stays off here, yet testingGameFormat still decides the format of the run.
  Boot([](GameManager& g) { g.testingGameFormat = GameFormatType::LANDSCAPE; });
  ASSERT_TRUE(RunStartUp());
  EXPECT_TRUE(GUIManager::ContentFormatIsLandscape());
  EXPECT_EQ(engine::ContentStore::Of(h.world()).variant(), engine::ContentStore::Variant::Landscape);
  // The touch flag follows the format: portrait records touch:1 in the test above, landscape
  // touch:0.
  EXPECT_TRUE(Recorded("touch:0"));
}

TEST_F(GameManagerTest, TestingModeRoutes) {
  struct Case {
    const char* name;
    std::function<void(GameManager&)> settings;
    PageState page;
    bool connects;
    std::string option;  // the page option set to true, if any
  };
  // With both battle flags set the custom battle wins. Plain testing, without a special page, is
  // the one case that goes on to the connect flow.
  const Case cases[] = {
      {"model viewer", [](GameManager& g) { g.isModelViewerMode = true; }, PageState::MODEL_VIEWER, false, ""},
      {"custom battle", [](GameManager& g) { g.isCustomBattleMode = true; }, PageState::BATTLE_UI, false,
       "IS_CUSTOM_BATTLE"},
      {"both battles", [](GameManager& g) { g.isCustomBattleMode = g.isTutorialBattleMode = true; },
       PageState::BATTLE_UI, false, "IS_CUSTOM_BATTLE"},
      {"tutorial battle", [](GameManager& g) { g.isTutorialBattleMode = true; }, PageState::BATTLE_UI, false,
       "IS_TUTORIAL_BATTLE"},
      {"plain testing",
       [](GameManager& g) {
         g.apiToken = "dev-token";
         g.buildWithToken = true;
       },
       PageState::CONNECTING, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a new world, since a second game manager in the old one would count as a
    // duplicate. The framework's own TearDown then cleans up after the last case.
    TearDown();
    SetUp();
    Boot([&](GameManager& g) {
      g.isInTestingMode = true;
      c.settings(g);
    });
    ASSERT_TRUE(RunStartUp());
    EXPECT_EQ(Current(), c.page);
    // Testing mode skips the start-up video in all of these routes.
    EXPECT_FALSE(Recorded("playVideo"));
    EXPECT_EQ(h.LogContains("START CONNECT FLOW"), c.connects);
    EXPECT_FALSE(Pages().HistoryExists());
    auto opts = Pages().GetPageOptions();
    if (!c.option.empty()) {
      EXPECT_TRUE(opts->GetBool(c.option));
      // A size of 1 shows that the losing flag of "both battles" leaves no option of its own
      // behind.
      EXPECT_EQ(opts->size(), 1u);
    }
    if (c.connects) {
      EXPECT_TRUE(Recorded("token:dev-token:forced"));
    }
  }
}

TEST_F(GameManagerTest, AManagerThatCannotBeMadeStopsTheStartUpWithAnError) {
  std::string error;
  // The broken catalogue has to be in the store before start-up asks for the battle manager's
  // content.
  ASSERT_TRUE(engine::ContentStore::Of(h.world()).AddCatalogue(SourceDir() / "app/testdata/frame/broken/catalogue.json",
                                                               &error))
      << error;
  Boot();
  ASSERT_TRUE(RunStartUp());
  EXPECT_TRUE(gm->startupFailed());
  EXPECT_FALSE(gm->startupFinished());
  EXPECT_TRUE(h.LogContains("Start-up stopped: the manager content \"Managers/Battle Manager\""));
  // The battle manager is the first one created, so its failure must keep the quality manager and
  // the content check from ever being reached.
  EXPECT_FALSE(Recorded("created:QUALITY"));
  EXPECT_FALSE(Recorded("checkAssets"));
  // The overlay shows the first error.
  EXPECT_TRUE(GUIManager::Debug()->ModalIsVisible());
  // The start-up ends where it stood: the loading page stays and nothing routes onward.
  EXPECT_EQ(Current(), PageState::LOADING);
}

TEST_F(GameManagerTest, NewUserSeesCreateUserPageAtTheSixSecondMark) {
  Boot();
  ASSERT_TRUE(RunStartUp());
  // The video has played about two seconds when the connect flow finishes.
  h.StepSeconds(2.0 - (h.world().unscaledTime() - videoStart));
  // The step above brings the play time to 2.0 seconds however long start-up took. Adding 3.9
  // gives 5.9, still under the six-second minimum, and another 0.2 gives 6.1, just past it.
  Events().clear();
  gm->StartGame(true);
  h.StepSeconds(3.9);
  EXPECT_EQ(Current(), PageState::CONNECTING);
  h.StepSeconds(0.2);
  Settle();
  EXPECT_EQ(Current(), PageState::AUTH_CREATE_USER);
  EXPECT_TRUE(Recorded("videoStopped"));
  // Showing the page for a new user doesn't count as started yet, unlike the path of a returning
  // user.
  EXPECT_FALSE(gm->AppStarted());
  EXPECT_FALSE(Pages().HistoryExists());
}

TEST_F(GameManagerTest, ReturningUserGoesToTheFirstPageAtOnce) {
  Boot();
  ASSERT_TRUE(RunStartUp());
  // EMPTY as first page falls back to MAIN.
  gm->FirstPageAfterConnect = PageState::EMPTY;
  gm->FirstPageOptionsAfterLogin = PageOptions::GetInstance("from", std::string("push"));
  auto options = gm->FirstPageOptionsAfterLogin;
  gm->StartGame(false);
  Settle();
  EXPECT_EQ(Current(), PageState::MAIN);
  // Compares pointers: the page gets the very options object that was set, not a copy.
  EXPECT_EQ(Pages().GetPageOptions(), options);
  // Page and options serve one start only and are reset afterwards, so a later start doesn't
  // repeat the push target.
  EXPECT_EQ(gm->FirstPageAfterConnect, PageState::MAIN);
  EXPECT_EQ(gm->FirstPageOptionsAfterLogin, nullptr);
  EXPECT_TRUE(gm->AppStarted());
  EXPECT_TRUE(Pages().currentHistoryElement().has_value());
  // A returning user doesn't wait for the video: the page changes while it is still playing.
  EXPECT_FALSE(Recorded("videoStopped"));
  // The video still stops at its six-second mark.
  h.StepSeconds(6.5);
  EXPECT_TRUE(Recorded("videoStopped"));
  // Started: a new connect flow does nothing.
  gm->StartConnectFlow();
  Settle();
  EXPECT_EQ(Current(), PageState::MAIN);
}

TEST_F(GameManagerTest, NamelessUserLandsOnChangeNameWithEmptyHistory) {
  // The digits show that the name need not equal NAMELESS_USER: starting with it is enough here.
  userName = "namelessuser4711";
  Boot();
  ASSERT_TRUE(RunStartUp());
  gm->StartGame(false);
  Settle();
  EXPECT_EQ(Current(), PageState::AUTH_CHANGE_NAME);
  EXPECT_FALSE(Pages().HistoryExists());
  EXPECT_FALSE(Pages().currentHistoryElement().has_value());
  // The rename page counts as started, although the history stays empty.
  EXPECT_TRUE(gm->AppStarted());

  // Case matters.
  TearDown();
  SetUp();
  userName = "NamelessUser";
  Boot();
  ASSERT_TRUE(RunStartUp());
  gm->StartGame(false);
  Settle();
  EXPECT_EQ(Current(), PageState::MAIN);
}

TEST_F(GameManagerTest, TutorialModeFollowsTheCompletedFlag) {
  Boot([](GameManager& g) { g.runStartRoutine = false; });
  // Without the start routine nobody builds the pages, but StartGame routes to one, so the GUI is
  // made by hand.
  ASSERT_TRUE(MakeGui());
  tutorialCompleted = false;
  gm->StartGame(false);
  EXPECT_TRUE(GameManager::IsInTutorialMode());
  // Ends the mode directly, without another StartGame and while the completed flag still says
  // false.
  gm->CompleteTutorial();
  EXPECT_FALSE(GameManager::IsInTutorialMode());
  tutorialCompleted = true;
  gm->StartGame(false);
  EXPECT_FALSE(GameManager::IsInTutorialMode());
  // The tutorial still counts as completed at this point, so only the two debug settings can bring
  // the mode back.
  gm->isInTestingMode = true;
  gm->debugForceTutorialMode = true;
  gm->StartGame(false);
  EXPECT_TRUE(GameManager::IsInTutorialMode());
}

TEST_F(GameManagerTest, ResumeCheckAfterHalfAnHourWhenConnected) {
  Boot([](GameManager& g) { g.runStartRoutine = false; });
  constexpr std::int64_t kSecond = 10000000;
  struct Case {
    std::string stored;
    bool connected;
    std::size_t calls;
  };
  // The first two rows sit on either side of the limit: 1799 seconds sends nothing, 1800 does.
  // Empty or unreadable text counts as time 0, far in the past, and so sends at once.
  const Case cases[] = {
      {std::to_string(133000000000000000LL - 1799 * kSecond), true, 0},
      {std::to_string(133000000000000000LL - 1800 * kSecond), true, 1},
      {std::to_string(133000000000000000LL - 1800 * kSecond), false, 0},
      {"", true, 1},
      {"not a number", true, 1},
      {"123abc", true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    engine::Prefs::Default().SetString(GameManager::PLAYER_PREF_APP_RESUME, c.stored);
    connected = c.connected;
    // One game manager serves all cases, so the calls of the previous case must be dropped first.
    resumeCalls.clear();
    h.world().SetApplicationPaused(true);
    EXPECT_TRUE(resumeCalls.empty());  // a pause itself sends nothing
    h.world().SetApplicationPaused(false);
    ASSERT_EQ(resumeCalls.size(), c.calls);
    if (c.calls) {
      EXPECT_EQ(*resumeCalls[0].Find("ignore"), "ignore");
      EXPECT_EQ(*resumeCalls[0].Find("type"), "resume");
      // The token seen on the wire isn't among these fields: the game manager passes just the two.
      EXPECT_EQ(resumeCalls[0].size(), 2u);
      EXPECT_EQ(engine::Prefs::Default().GetString("appresume"), std::to_string(now));
    } else {
      // Without a call the stored time stays as it was, so the pause goes on counting towards the
      // limit.
      EXPECT_EQ(engine::Prefs::Default().GetString("appresume"), c.stored);
    }
  }
  // A failed resume call keeps the old time, so the next return tries again.
  resumeSucceeds = false;
  connected = true;
  // A time of 5 is long overdue, so the call is made; as it fails, its callback doesn't run and
  // the value stays.
  engine::Prefs::Default().SetString("appresume", "5");
  h.world().SetApplicationPaused(true);
  h.world().SetApplicationPaused(false);
  EXPECT_EQ(engine::Prefs::Default().GetString("appresume"), "5");
}

TEST_F(GameManagerTest, ContentVersionFields) {
  Boot([](GameManager& g) { g.runStartRoutine = false; });
  FieldMap plain = gm->GetContentVersionPostData();
  // By default the major version goes out alone; "minor" joins it once a custom version is in use.
  EXPECT_EQ(plain.size(), 1u);
  EXPECT_EQ(*plain.Find("version"), "1");
  gm->useCustomContentInfoVersion = true;
  gm->customContentInfoVersionMajor = 2;
  gm->customContentInfoVersionMinor = 14;
  FieldMap custom = gm->GetContentVersionPostData();
  EXPECT_EQ(*custom.Find("version"), "2");
  EXPECT_EQ(*custom.Find("minor"), "14");
}

TEST_F(GameManagerTest, FirstInstanceWins) {
  Boot([](GameManager& g) { g.runStartRoutine = false; });
  engine::Node* second = engine::Node::Create("Another Game Manager");
  GameManager* other = second->AddComponent<GameManager>();
  // The second instance is marked as soon as it is added; its node is gone after the next frame,
  // and the first stays in charge.
  EXPECT_TRUE(other->isDuplicate());
  h.StepFrame();
  EXPECT_EQ(GameManager::Instance(), gm);
  EXPECT_EQ(h.world().FindRoot("Another Game Manager"), nullptr);
}

}  // namespace
}  // namespace Skarnvald::frame_test
