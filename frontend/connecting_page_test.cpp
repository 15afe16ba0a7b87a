/*
 * Drives the connecting page in stepped frames and checks when the connect is made, what a failure
 * shows and how the dots move. Show() brings the page up through the page manager, and the tests
 * then read its labels and button directly. The failure message and the returning retry button are
 * the only signs of a connect attempt, so the timing checks measure how long these take to appear.
 * The last test calls just the static text trimming and needs no page.
 */
#include "frontend/connecting_page.h"

#include <gtest/gtest.h>

#include <string>

#include "app/pages/page_config.h"
#include "app/pages/page_manager.h"
#include "app/widgets/main_button.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_input.h"
#include "frontend/testdata/front_end_dialog_fixture.h"
#include "online/data_manager.h"
#include "online/login_manager.h"
#include "text/translated_term.h"

namespace Skarnvald {
namespace {

// The shipped connecting page with a token already in hand (the forced-token build) and no
// REST client: the connect fails at the moment it is made, which shows when it was made.
class ConnectingPageTest : public testing_env::FrontEndDialogTest {
 protected:
  // The resets come before the token is set, so a test starts from its own token and not from
  // state an earlier test left in the static managers.
  void SetUp() override {
    FrontEndDialogTest::SetUp();
    DataManager::Reset();
    LoginManager::ResetForTests();
    DataManager::BuildWithForcedToken(true);
    DataManager::APIToken("forced-token");
  }
  void TearDown() override {
    DataManager::Reset();
    LoginManager::ResetForTests();
  }
  // The result of the wait is not checked here: if another page is current, the cast gives null,
  // which is why the callers assert on the pointer first.
  Connecting_Page* Show() {
    GUIManager::Page()->Show(PageState::CONNECTING, false);
    harness.StepUntil([] { return !GUIManager::Page()->IsShowing(); }, 60);
    return dynamic_cast<Connecting_Page*>(GUIManager::Page()->CurrentPageInfo().page());
  }
  bool Failed(Connecting_Page& page) const { return page.errorText.Get()->node()->activeInHierarchy(); }
};

TEST_F(ConnectingPageTest, TheConnectWaitsHalfASecondFromTheEnablingAndARetryLaterGoesAtOnce) {
  Connecting_Page* page = Show();
  ASSERT_NE(page, nullptr);
  const double enabled = harness.world().unscaledTime();
  EXPECT_EQ(page->connectingText.Get()->text(),
            Connecting_Page::WithoutTrailingDots(TranslatedTerm::Common::Connecting()));
  EXPECT_FALSE(page->connectingText.Get()->text().ends_with(".")) << "the dots are the animation's alone";
  ASSERT_TRUE(harness.StepUntil([&] { return Failed(*page); }, 120));
  // The start time is read after Show() has returned, a little later than the page took its own
  // connectTime, so the measured wait can come out just under 0.5 s; 0.45 leaves room for that.
  EXPECT_GE(harness.world().unscaledTime() - enabled, 0.45) << "not before 500 ms on the page";
  EXPECT_EQ(page->errorText.Get()->text(), "no REST client");

  // The failure's retry button, red, with its fixed text.
  MainButton* retry = page->buttonRetryConnect.Get();
  ASSERT_TRUE(retry->node()->activeSelf());
  EXPECT_EQ(retry->buttonLabel.Get()->text(), "CANCEL") << "the button writes its text in capitals";
  EXPECT_EQ(retry->buttonCurrentColor, MainButtonColorPreset::RED);

  // Another half second after the failure puts the page well past its 500 ms minimum, so the retry
  // has no wait left to serve.
  harness.StepSeconds(0.5);
  ASSERT_TRUE(engine::PointerInput::Tap(engine::PointerInput::CenterOf(*retry->node())));
  EXPECT_FALSE(retry->node()->activeSelf()) << "the press hides the button";
  EXPECT_TRUE(Failed(*page)) << "the message stays until the next failure replaces it";
  // The predicate counts one frame each time it is asked. It watches the button because the old
  // message is still showing and could not mark the second failure.
  int frames = 0;
  ASSERT_TRUE(harness.StepUntil([&] { return ++frames, retry->node()->activeSelf(); }, 120));
  EXPECT_LE(frames, 3) << "more than 500 ms after the enabling: no wait";
}

TEST_F(ConnectingPageTest, TheDotsCycleEveryHalfSecond) {
  Connecting_Page* page = Show();
  ASSERT_NE(page, nullptr);
  engine::Label* dots = page->dots.Get();
  std::string seen;
  // The label is read before each step, so the samples lie at 0, 0.5, 1.0 and 1.5 s; the fourth
  // step completes the cycle of four texts, and the label is back at one dot.
  for (int i = 0; i < 4; ++i) {
    seen += "[" + dots->text() + "]";
    harness.StepSeconds(Connecting_Page::DOTS_INTERVAL_SECONDS);
  }
  EXPECT_EQ(seen, "[.][..][...][]");
  EXPECT_EQ(dots->text(), ".") << "and round again";
}

TEST(ConnectingTextTest, TheTermLosesTheDotsItEndsInAndKeepsTheRest) {
  // The bytes E2 80 A6 are the single ellipsis character in UTF-8, which has to go like three dots
  // do. Spaces between final dots go too, a dot inside the text stays, and a term of dots alone
  // becomes empty.
  struct Case {
    const char* term;
    const char* shown;
  } cases[] = {
      {"Connecting...", "Connecting"},   {"Connecting", "Connecting"},   {"Verbinden\xE2\x80\xA6", "Verbinden"},
      {"Connecting. . .", "Connecting"}, {"v1.2 server", "v1.2 server"}, {"...", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    EXPECT_EQ(Connecting_Page::WithoutTrailingDots(c.term), c.shown);
  }
}

}  // namespace
}  // namespace Skarnvald
