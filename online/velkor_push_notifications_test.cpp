// Push messages as the messaging service would deliver them: routing by "p" and "o",
// the pages a push may open, literal title arguments, and the reports handed over.
#include "online/velkor_push_notifications.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/testing/headless_harness.h"
#include "engine/testing/scoped_link.h"
#include "game/settings/config.h"
#include "online/i_front_end_router.h"
#include "online/login_manager.h"

namespace Skarnvald {
namespace {

struct Routed {
  std::string how;  // "first" or "show"
  PageState page = PageState::EMPTY;
  PageOptionsPtr options;
};

// Keeps page and options of each call instead of a text, so that tests can look into the options
// afterwards.
class RecordingRouter : public IFrontEndRouter {
 public:
  void ShowPage(PageState page, PageOptionsPtr options, bool addToHistory) override {
    // Whether the page joins the history is folded into the name, so one comparison checks both
    // the method and the flag.
    routed.push_back({addToHistory ? "show+history" : "show", page, options});
  }
  void SetFirstPageAfterConnect(PageState page, PageOptionsPtr options) override {
    routed.push_back({"first", page, options});
  }
  void Connect() override {}
  std::vector<Routed> routed;
};

class PushTest : public ::testing::Test {
 protected:
  // Both resets run before Instance(), so each test gets a new component and a login manager
  // without a loaded club.
  void SetUp() override {
    Velkor_PushNotifications::ResetForTests();
    LoginManager::ResetForTests();
    routerLink.emplace(&router);
    push = Velkor_PushNotifications::Instance();
    // Swapped in before Register, because Register checks and subscribes to whichever service is
    // set at that moment.
    push->messaging = &messaging;
    push->Register("dummy-push-key", "user-5", "0.91.0000");
  }
  void TearDown() override {
    routerLink.reset();
    Velkor_PushNotifications::ResetForTests();
    LoginManager::ResetForTests();
    // The debug switch is global and one test turns it on, so it is put back here for all of them.
    Config::Debug = false;
  }
  // Goes through the messaging service rather than calling the component, so the subscription, the
  // copying, the event and the routing are all exercised. By default the message counts as clicked
  // and has an id, hence two reports.
  void Deliver(std::map<std::string, std::string> data, bool clicked = true, std::string id = "m-1") {
    engine::PushMessage m;
    m.messageId = std::move(id);
    m.notificationOpened = clicked;
    m.data = std::move(data);
    messaging.Deliver(m);
  }

  // The services outlive the world, whose teardown still unsubscribes from them.
  engine::PushMessaging messaging;
  // Used by a single test but kept as a member, because the component holding a pointer to it is
  // torn down after that test's body has ended.
  engine::PushMessaging unavailable;
  engine::HeadlessHarness harness;
  RecordingRouter router;
  std::optional<engine::testing::ScopedLink<IFrontEndRouter>> routerLink;
  Velkor_PushNotifications* push = nullptr;
};

TEST_F(PushTest, AClickedMessageKeepsItsPageAndOptionsForAfterTheConnect) {
  Deliver({{"p", "ACHIEVEMENTS"}, {"o", "ach:12,bool:true"}});
  ASSERT_EQ(router.routed.size(), 1u);
  EXPECT_EQ(router.routed[0].how, "first");
  EXPECT_EQ(router.routed[0].page, PageState::ACHIEVEMENTS);
  EXPECT_EQ(router.routed[0].options->GetString("ach"), "12");
  EXPECT_EQ(router.routed[0].options->GetString("bool"), "true");
  EXPECT_FALSE(router.routed[0].options->GetBool("bool")) << "values stay texts";

  // From here on the same kind of message takes the other branch: it is shown at once instead of
  // being kept for after the connect.
  LoginManager::Instance().IsClubLoaded(true);
  // A page may be given by number as well as by name; "27" opens the same page as "ACHIEVEMENTS"
  // did above.
  Deliver({{"p", "27"}});
  ASSERT_EQ(router.routed.size(), 2u);
  EXPECT_EQ(router.routed[1].how, "show+history");
  EXPECT_EQ(router.routed[1].page, PageState::ACHIEVEMENTS);
}

TEST_F(PushTest, OnlyPagesAPlayerMayReachCanBeOpened) {
  // Mixes names and numbers of closed pages with values that name no page: an unknown word, an
  // unused number, an empty text and "main", which fails because case matters.
  const char* refused[] = {"TEST",       "9001",         "MODEL_VIEWER", "9000", "BATTLE_UI", "100", "LOADING",
                           "CONNECTING", "AUTH_SIGN_IN", "EMPTY",        "NOPE", "28",        "",    "main"};
  for (const char* p : refused) {
    SCOPED_TRACE(p);
    EXPECT_EQ(Velkor_PushNotifications::GetPageStateFromPushData(std::map<std::string, std::string>{{"p", p}}),
              PageState::EMPTY);
    // Delivered as a click too, so the refusal is checked along the whole path and not in the
    // parser alone.
    Deliver({{"p", p}});
  }
  EXPECT_TRUE(router.routed.empty());
  Deliver({{"p", "MAIN"}}, /*clicked=*/false);
  EXPECT_TRUE(router.routed.empty()) << "a message that arrives in use changes nothing";
  Deliver({{"p", "10"}});
  ASSERT_EQ(router.routed.size(), 1u);
  EXPECT_EQ(router.routed[0].page, PageState::MAIN);
}

TEST_F(PushTest, OptionPiecesWithoutAColonAreSkippedAndASecondColonCutsTheValue) {
  auto options = Velkor_PushNotifications::GetPageOptionsFromPushData(
      std::map<std::string, std::string>{{"o", "a:1,broken,b:2:3,a:4"}});
  EXPECT_EQ(options->size(), 2u);
  EXPECT_EQ(options->GetString("a"), "4") << "a later key replaces the value";
  EXPECT_EQ(options->GetString("b"), "2");
  EXPECT_FALSE(options->Has("broken"));
  EXPECT_EQ(Velkor_PushNotifications::GetPageOptionsFromPushData(std::nullopt)->size(), 0u);
}

TEST_F(PushTest, TitleArgumentsGoInLiterally) {
  using P = Velkor_PushNotifications;
  EXPECT_EQ(P::ComposeText("Plain", "Key %s", {"x"}), "Plain");
  // Checked before the debug switch goes on, since a localization key gives no text while it is
  // off.
  EXPECT_EQ(P::ComposeText("", "Hello %s [name]", {"A", "B"}), std::nullopt) << "no key text outside debug builds";
  Config::Debug = true;
  EXPECT_EQ(P::ComposeText("", "Hello %s [name]", {"A", "B"}), "Hello A B");
  // The first argument contains "[x]" and the second is itself "%s". Both come out unchanged
  // because the search resumes behind each inserted argument.
  EXPECT_EQ(P::ComposeText("", "Hi %s and %s", {"$1 [x]", "%s"}), "Hi $1 [x] and %s");
  EXPECT_EQ(P::ComposeText("", "Hi %s", {"A", "B"}), "Hi A") << "arguments beyond the placeholders are dropped";
  EXPECT_EQ(P::ComposeText("", "", {"A"}), std::nullopt);
}

TEST_F(PushTest, ClicksAndDeliveriesAreReportedOnlyForMessagesWithAnId) {
  // Without data there is no page to open, yet the click and the delivery are still reported, in
  // that order.
  Deliver({}, /*clicked=*/true, "m-9");
  ASSERT_EQ(push->posts().size(), 2u);
  EXPECT_EQ(push->posts()[0].page, "click");
  EXPECT_EQ(push->posts()[1].page, "delivered");
  EXPECT_EQ(push->posts()[1].form, (engine::HttpFields{{"id", "m-9"}}));
  Deliver({}, /*clicked=*/true, "");
  EXPECT_EQ(push->posts().size(), 2u);
}

TEST_F(PushTest, ATokenIsReportedOnlyOnceTheUserIsKnown) {
  // SetUp registered a key and a user, so this token is posted as soon as it arrives.
  messaging.DeliverToken("fcm-token-1");
  ASSERT_EQ(push->posts().size(), 1u);
  EXPECT_EQ(push->posts()[0].page, "token");
  // Registering again replaces the user with an empty one but keeps the subscriptions: the second
  // token still reaches the component, which stores it without posting.
  push->Register("dummy-push-key", "", "0.91.0000");
  messaging.DeliverToken("fcm-token-2");
  EXPECT_EQ(push->posts().size(), 1u);
  EXPECT_TRUE(push->hasToken());
}

TEST_F(PushTest, UnavailableMessagingSubscribesNothing) {
  // SetUp has already registered its component with a working service. The reset removes that one,
  // so push must not be used in the rest of this test.
  Velkor_PushNotifications::ResetForTests();
  unavailable.SetDependencyStatus(engine::DependencyStatus::UnavailableMissing);
  auto* p = Velkor_PushNotifications::Instance();
  p->messaging = &unavailable;
  p->Register("k", "u", "v");
  // Register returned at the dependency check, before anything was subscribed.
  EXPECT_FALSE(Velkor_PushNotifications::IsInitialized());
  EXPECT_FALSE(unavailable.MessageReceived.HasSubscribers());
}

}  // namespace
}  // namespace Skarnvald
