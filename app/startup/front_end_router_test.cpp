/*
 * Runs the router against a game manager and the page framework, with push messages delivered
 * through a local messaging object. A push takes one of two paths: before the club is loaded its
 * page is kept on the game manager until StartGame, afterwards the page manager shows it at once.
 * The game manager's own start-up is switched off, so each test decides when a connect or a start
 * happens.
 */
#include "app/startup/front_end_router.h"

#include <gtest/gtest.h>

#include <optional>

#include "app/testdata/frame_test_fixture.h"
#include "engine/services/push_messaging.h"
#include "online/login_manager.h"
#include "online/velkor_push_notifications.h"

namespace Skarnvald::frame_test {
namespace {

class FrontEndRouterTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // The sign-in and push singletons outlive a test, so they are reset both here and in TearDown.
    LoginManager::ResetForTests();
    Velkor_PushNotifications::ResetForTests();
    engine::Node* node = engine::Node::Create("Game Manager");
    gm = node->AddComponent<GameManager>();
    gm->runStartRoutine = false;
    ASSERT_TRUE(MakeGui());
  }
  void TearDown() override {
    Velkor_PushNotifications::ResetForTests();
    LoginManager::ResetForTests();
    FrameTest::TearDown();
  }
  // Delivers one notification as if the player had opened it. The options are key:value pairs
  // split by commas: "article:7,tab:events" arrives as article = "7" and tab = "events".
  void Push(std::map<std::string, std::string> data) {
    Velkor_PushNotifications* push = Velkor_PushNotifications::Instance();
    push->messaging = &messaging;
    push->Register("dummy-push-key", "user-5", "0.91.0000");
    engine::PushMessage m;
    // Counting up gives m-1, m-2 and so on, so two pushes in one test are distinct messages.
    m.messageId = "m-" + std::to_string(++messages);
    m.notificationOpened = true;
    m.data = std::move(data);
    messaging.Deliver(m);
  }

  engine::PushMessaging messaging;
  GameManager* gm = nullptr;
  int messages = 0;
};

TEST_F(FrontEndRouterTest, TheGameManagerInstallsItWhileItLives) {
  EXPECT_EQ(engine::Links::Get<IFrontEndRouter>(), &FrontEndRouter::Shared());
  engine::Destroy(gm->node());
  // The frame lets the destruction reach OnDestroy, which withdraws the router. The static router
  // object itself stays usable.
  h.StepFrame();
  EXPECT_EQ(engine::Links::Get<IFrontEndRouter>(), nullptr);
  // Without the managers the calls only log.
  FrontEndRouter::Shared().Connect();
  FrontEndRouter::Shared().SetFirstPageAfterConnect(PageState::NEWS, nullptr);
}

TEST_F(FrontEndRouterTest, ConnectStoresTheResumeTimeAndShowsTheConnectingPage) {
  ASSERT_TRUE(ShowAndWait(PageState::MAIN, false));
  // With the old value gone, the time read below can only come from this Connect.
  engine::Prefs::Default().DeleteKey(GameManager::PLAYER_PREF_APP_RESUME);
  engine::Links::Get<IFrontEndRouter>()->Connect();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Current(), PageState::CONNECTING);
  EXPECT_EQ(GameManager::ReadResumeTime(), now);
  EXPECT_FALSE(Pages().HistoryExists()) << "the connecting page keeps no way back";
}

TEST_F(FrontEndRouterTest, APushBeforeTheClubLoadedOpensItsPageWithOptionsAfterTheConnect) {
  Push({{"p", "NEWS"}, {"o", "article:7,tab:events"}});
  EXPECT_EQ(gm->FirstPageAfterConnect, PageState::NEWS);
  // Stands for the end of a connect by a known user; the page kept by the push is shown here.
  gm->StartGame(false);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Current(), PageState::NEWS);
  PageOptionsPtr options = Pages().GetPageOptions();
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->GetString("article"), "7");
  EXPECT_EQ(options->GetString("tab"), "events");
}

TEST_F(FrontEndRouterTest, APushWhileInTheMenusOpensItsPageAtOnceWithHistory) {
  // This flag makes the push open its page at once instead of keeping it for later.
  LoginManager::Instance().IsClubLoaded(true);
  ASSERT_TRUE(ShowAndWait(PageState::MAIN, true));
  Push({{"p", "FRIENDS"}, {"o", "friend:42"}});
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Current(), PageState::FRIENDS);
  ASSERT_NE(Pages().GetPageOptions(), nullptr);
  EXPECT_EQ(Pages().GetPageOptions()->GetString("friend"), "42");
  // Going back reaches the main page only if the push added its page to the history.
  Pages().HistoryGoBack();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Current(), PageState::MAIN);

  // A page a push may not open leaves the menus as they are.
  Push({{"p", "BATTLE_UI"}, {"o", "IS_CUSTOM_BATTLE:true"}});
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Current(), PageState::MAIN);
}

}  // namespace
}  // namespace Skarnvald::frame_test
