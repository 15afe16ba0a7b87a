/*
 * Sends back requests through the UI set up by the frame fixture and checks which handler takes
 * each one. A test builds a situation from pages, dialogs and interceptions, calls Back, and then
 * looks at the current page, the dialog's visibility or the recorded events. The interception
 * stacks are process-wide, so an entry that is neither consumed nor cleared would outlive the test
 * body that added it.
 */
#include "app/pages/back_logic.h"

#include <gtest/gtest.h>

#include "app/testdata/frame_test_fixture.h"
#include "app/widgets/loading_spinner.h"

namespace Skarnvald::frame_test {
namespace {

class BackLogicTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the managers
    // without checking for them.
    ASSERT_TRUE(MakeGui());
  }
  void Back() {
    BackLogic::GoBack();
    Settle();
  }
  void StartApp() {
    gm = engine::Node::Create("Game Manager")->AddComponent<GameManager>();
    gm->runStartRoutine = false;
    gm->StartGame(false);  // a returning user: the app has started
    Settle();
  }
  // Stays null in tests that do not call StartApp.
  GameManager* gm = nullptr;
};

TEST_F(BackLogicTest, DialogThenPageInterceptionThenHistory) {
  ASSERT_TRUE(ShowAndWait(PageState::NEWS, true));
  ASSERT_TRUE(ShowAndWait(PageState::MAIN, true));
  int pageIntercepts = 0;
  // Added after both pages are up, since a page change clears the page stack and would take this
  // entry with it.
  BackLogic::AddInterception([&] { ++pageIntercepts; }, BackLogic::InterceptType::PAGE);
  Modals().SetModalAndShow(ModalType::TEST);
  Settle();

  // Three requests, one handler each: the dialog closes, the interception runs and is used up,
  // then the history leads from MAIN back to NEWS.
  Back();
  EXPECT_FALSE(Modals().ModalIsVisible());
  EXPECT_EQ(pageIntercepts, 0);
  Back();
  EXPECT_EQ(pageIntercepts, 1);
  EXPECT_EQ(Current(), PageState::MAIN);
  Back();
  EXPECT_EQ(Current(), PageState::NEWS);
}

TEST_F(BackLogicTest, DialogInterceptionRunsFirstAndTheDialogStays) {
  ASSERT_TRUE(ShowAndWait(PageState::MAIN, true));
  Modals().SetModalAndShow(ModalType::TEST);
  Settle();
  std::vector<int> order;
  BackLogic::AddInterception([&] { order.push_back(1); }, BackLogic::InterceptType::MODAL);
  BackLogic::AddInterception([&] { order.push_back(2); }, BackLogic::InterceptType::MODAL);
  // Each interception uses up one whole request, so the dialog stays through two of them and only
  // the third hides it.
  Back();
  EXPECT_EQ(order, std::vector<int>{2});  // newest first
  EXPECT_TRUE(Modals().ModalIsVisible());
  Back();
  EXPECT_EQ(order, (std::vector<int>{2, 1}));
  Back();
  EXPECT_FALSE(Modals().ModalIsVisible());
}

TEST_F(BackLogicTest, FadedHideClearsTheDialogStack) {
  ASSERT_TRUE(ShowAndWait(PageState::MAIN, true));
  Modals().SetModalAndShow(ModalType::TEST);
  Settle();
  BackLogic::AddInterception([] {}, BackLogic::InterceptType::MODAL);
  Modals().Hide(false);
  EXPECT_EQ(BackLogic::ModalStackSize(), 0u);  // at once, not when the fade ends
}

// Two pages are shown first so that there is a history to go back to: a request that slipped past
// the spinner or the debug dialog would show up as a change to NEWS.
TEST_F(BackLogicTest, LoadingSpinnerBlocksEverythingEvenTheDebugDialog) {
  ASSERT_TRUE(ShowAndWait(PageState::NEWS, true));
  ASSERT_TRUE(ShowAndWait(PageState::MAIN, true));
  // Logging an error is what brings up the debug dialog; the assertion confirms it before the test
  // relies on it.
  engine::Log::Error("something broke");
  Settle();
  ASSERT_TRUE(GUIManager::Debug()->ModalIsVisible());
  auto* spinner = engine::Node::Create("Loading Spinner")->AddComponent<LoadingSpinner>();
  spinner->Show();
  ASSERT_TRUE(LoadingSpinner::LoadingSpinnerIsActive());
  Back();
  EXPECT_TRUE(GUIManager::Debug()->ModalIsVisible());
  EXPECT_EQ(Current(), PageState::MAIN);
  spinner->Hide();  // no fade without a canvas group
  ASSERT_FALSE(LoadingSpinner::LoadingSpinnerIsActive());
  Back();  // first the debug dialog
  EXPECT_FALSE(GUIManager::Debug()->ModalIsVisible());
  EXPECT_EQ(Current(), PageState::MAIN);
  Back();
  EXPECT_EQ(Current(), PageState::NEWS);
}

TEST_F(BackLogicTest, SettingsMenuOnlyOnceTheAppStarted) {
  ASSERT_TRUE(ShowAndWait(PageState::MAIN, false));
  Back();  // before the first page after connecting: nothing
  EXPECT_EQ(Modals().CurrentModal(), nullptr);

  StartApp();  // shows MAIN for the returning user
  ASSERT_TRUE(GameManager::AppStartedNow());
  // With a history the request would end there and never reach the settings menu, so its absence
  // is a precondition of the next step.
  ASSERT_FALSE(Pages().HistoryExists());
  Back();
  auto* settings = dynamic_cast<TestSettingsModal*>(Modals().CurrentModal());
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(Recorded("settingsSetup"));
  EXPECT_TRUE(Modals().ModalIsVisible());
  // Quitting only leaves a request with the world, so the test can carry on and try the close
  // callback on the same dialog.
  settings->onQuit();
  EXPECT_TRUE(h.world().quitRequested());
  settings->onClose();
  Settle();
  EXPECT_FALSE(Modals().ModalIsVisible());
}

TEST_F(BackLogicTest, InterceptionStacks) {
  BackLogic::AddInterception([] { Record("all"); }, BackLogic::InterceptType::ALL);
  EXPECT_EQ(BackLogic::PageStackSize() + BackLogic::ModalStackSize(), 0u);
  EXPECT_FALSE(BackLogic::CheckForBackInterception(BackLogic::InterceptType::ALL));

  // Empty entries count once, then are gone.
  BackLogic::AddInterception(nullptr, BackLogic::InterceptType::PAGE);
  BackLogic::AddInterception(nullptr, BackLogic::InterceptType::PAGE);
  EXPECT_TRUE(BackLogic::CheckForBackInterception(BackLogic::InterceptType::PAGE));
  EXPECT_FALSE(BackLogic::CheckForBackInterception(BackLogic::InterceptType::PAGE));

  BackLogic::AddInterception([] { Record("page"); }, BackLogic::InterceptType::PAGE);
  BackLogic::AddInterception([] { Record("modal"); }, BackLogic::InterceptType::MODAL);
  // The page entry was added first, so "modal page" proves that the dialog stack has priority
  // regardless of age. The third call finds both stacks empty and must do nothing.
  BackLogic::InvokeAction();
  BackLogic::InvokeAction();
  BackLogic::InvokeAction();
  EXPECT_EQ(Joined(Events()), "modal page");
  BackLogic::AddInterception([] {}, BackLogic::InterceptType::PAGE);
  BackLogic::AddInterception([] {}, BackLogic::InterceptType::MODAL);
  BackLogic::ClearStack(BackLogic::InterceptType::ALL);
  EXPECT_EQ(BackLogic::PageStackSize() + BackLogic::ModalStackSize(), 0u);
}

}  // namespace
}  // namespace Skarnvald::frame_test
