/*
 * Drives a real PageManager through show, go-back, failure and cancel sequences and checks the
 * page, the history and the order of the recorded hooks. The fixture-based cases build the GUI
 * first, show pages with ShowAndWait or with Show and Settle, then compare the current page and
 * the recorded events. Where the whole event list matters, it is cleared just before the step
 * under test. The last two cases need no GUI and check plain value reads and address lookups.
 */
#include "app/pages/page_manager.h"

#include <gtest/gtest.h>

#include <optional>

#include "app/pages/top_bar_manager.h"
#include "app/testdata/frame_test_fixture.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/pointer_router.h"

namespace Skarnvald::frame_test {
namespace {

class PageManagerTest : public FrameTest {};

std::vector<PageState> HistoryStates(const PageManager& pm) {
  std::vector<PageState> out;
  for (const auto& e : pm.historyStack()) out.push_back(e.GetPageState());
  return out;
}

// NEWS pushes HOW_TO. SHOP is shown without history and leaves both the stack and the current
// element alone, so FRIENDS pushes NEWS and the stack reads HOW_TO, NEWS. Each step back then pops
// one entry.
TEST_F(PageManagerTest, HistorySkipsPagesShownWithoutHistoryAndGoesBackInOrder) {
  ASSERT_TRUE(MakeGui());
  ASSERT_TRUE(ShowAndWait(PageState::HOW_TO, true));   // A
  ASSERT_TRUE(ShowAndWait(PageState::NEWS, true));     // B
  ASSERT_TRUE(ShowAndWait(PageState::SHOP, false));    // C
  ASSERT_TRUE(ShowAndWait(PageState::FRIENDS, true));  // D
  EXPECT_EQ(HistoryStates(Pages()), (std::vector<PageState>{PageState::HOW_TO, PageState::NEWS}));

  Pages().HistoryGoBack();
  Settle();
  EXPECT_EQ(Current(), PageState::NEWS);
  Pages().HistoryGoBack();
  Settle();
  EXPECT_EQ(Current(), PageState::HOW_TO);
  EXPECT_FALSE(Pages().HistoryExists());
  Events().clear();
  // With the stack empty there is nothing to pop, and no hook may run: a reload of the same page
  // would show up in the events.
  Pages().HistoryGoBack();
  Settle();
  EXPECT_EQ(Current(), PageState::HOW_TO);
  EXPECT_TRUE(Events().empty()) << Joined(Events());
}

TEST_F(PageManagerTest, ShowingTheCurrentPageAgainIsDroppedOnGoBack) {
  ASSERT_TRUE(MakeGui());
  ASSERT_TRUE(ShowAndWait(PageState::NEWS, true));
  ASSERT_TRUE(ShowAndWait(PageState::NEWS, true));
  // The second NEWS pushes the first because the stack was empty. Going back pops that entry,
  // finds it equal to the page on screen and stops without a Show.
  EXPECT_EQ(HistoryStates(Pages()), std::vector<PageState>{PageState::NEWS});
  Events().clear();
  Pages().HistoryGoBack();
  Settle();
  EXPECT_FALSE(Pages().HistoryExists());
  EXPECT_TRUE(Events().empty()) << Joined(Events());
}

TEST_F(PageManagerTest, GoingBackShowsThePageWithItsOptions) {
  ASSERT_TRUE(MakeGui());
  auto opts = PageOptions::GetInstance("tab", std::string("units"));
  ASSERT_TRUE(ShowAndWait(PageState::NEWS, true, opts));
  ASSERT_TRUE(ShowAndWait(PageState::MAIN, true));
  Pages().HistoryGoBack();
  Settle();
  EXPECT_EQ(Current(), PageState::NEWS);
  // Compares the object itself, not its contents: the history hands back the same options that
  // NEWS was first shown with.
  EXPECT_EQ(Pages().GetPageOptions(), opts);
  EXPECT_EQ(Pages().CurrentPageInfo().page()->CurrentPageOptions()->GetString("tab"), "units");

  Pages().ReloadPage();
  Settle();
  EXPECT_EQ(Current(), PageState::NEWS);
  EXPECT_NE(Pages().GetPageOptions(), opts);
  EXPECT_FALSE(Pages().GetPageOptions()->Has("tab"));
}

TEST_F(PageManagerTest, ShowSequenceRunsTheHooksInOrder) {
  ASSERT_TRUE(MakeGui());
  ASSERT_TRUE(ShowAndWait(PageState::NEWS, true));
  int pageChanges = 0;
  // Starts as true so that the false expected below can only come from the callback.
  bool topBarShownAtPageChange = true;
  PageManager::OnPageChange()
      .Add([&] {
        ++pageChanges;
        Record("pageChange");
        topBarShownAtPageChange = GUIManager::TopBar()->TopBar()->node()->activeSelf();
      })
      .Detach();
  Events().clear();
  ASSERT_TRUE(ShowAndWait(PageState::MAIN, true));
  // NEWS is hidden only once MAIN has loaded, and the background is set before the page change.
  // showComplete comes last because it waits for the fade, which starts just before show.
  EXPECT_EQ(Joined(Events()),
            "hide:NEWS background:FACTION captain:on pageChange beforeShow:MAIN beforeShowDone:MAIN show:MAIN "
            "showComplete:MAIN");
  EXPECT_EQ(pageChanges, 1);
  // The bar follows the new page's setting after the page change, before OnBeforeShow.
  EXPECT_FALSE(topBarShownAtPageChange);
  EXPECT_TRUE(GUIManager::TopBar()->TopBar()->node()->activeSelf());
  EXPECT_FLOAT_EQ(Pages().mainCanvasGroup->alpha(), 1.0f);
  // Only one page exists at a time.
  EXPECT_EQ(Pages().pageHolder->childCount() - 0, 1);
}

TEST_F(PageManagerTest, TopBarBackButtonFollowsTheHistory) {
  ASSERT_TRUE(MakeGui());
  ASSERT_TRUE(ShowAndWait(PageState::MAIN, true));
  // The bar is made once and outlives page changes, so this node can be kept for the whole test.
  engine::Node* back = GUIManager::TopBar()->TopBar()->buttonBack->node();
  EXPECT_FALSE(back->activeSelf());
  ASSERT_TRUE(ShowAndWait(PageState::FRIENDS, true));
  EXPECT_TRUE(back->activeSelf());
  // The person's way back: the bar's back button.
  engine::ClickResult click = engine::PointerRouter::Click(*back);
  ASSERT_TRUE(click.clicked) << click.reason;
  Settle();
  EXPECT_EQ(Current(), PageState::MAIN);
  EXPECT_FALSE(back->activeSelf());
}

TEST_F(PageManagerTest, LaterShowCancelsTheRunningSequence) {
  ASSERT_TRUE(MakeGui());
  ASSERT_TRUE(ShowAndWait(PageState::NEWS, true));
  Pages().Show(PageState::STREAMING, true);  // a page that takes frames before showing
  // Waits until STREAMING is inside its before-show hook. It is then already the current page, so
  // the next sequence has to hide and release it.
  h.StepUntil([&] { return Recorded("beforeShow:STREAMING"); }, 20);
  Pages().Show(PageState::MAIN, true);
  Settle();
  EXPECT_EQ(Current(), PageState::MAIN);
  // The missing done event shows that the hook was cut off in the middle.
  EXPECT_FALSE(Recorded("beforeShowDone:STREAMING")) << Joined(Events());
  EXPECT_FALSE(Recorded("show:STREAMING"));
  EXPECT_TRUE(Recorded("hide:STREAMING"));
  EXPECT_TRUE(Recorded("showComplete:MAIN"));
  EXPECT_EQ(Pages().pageHolder->childCount(), 1);
}

// A page that fails to load leaves the player on the page they were on: still shown, with
// its history, its bar and its background, and no hook of it run.
TEST_F(PageManagerTest, FailedPageLeavesTheCurrentPageOnScreen) {
  ASSERT_TRUE(MakeGui());
  ASSERT_TRUE(ShowAndWait(PageState::NEWS, true));
  ASSERT_TRUE(ShowAndWait(PageState::MAIN, true));
  GamePage* main = Pages().CurrentPageInfo().page();
  ASSERT_NE(main, nullptr);
  const PageOptionsPtr options = Pages().GetPageOptions();
  // EMPTY has no row in the address table, so its load gets an empty address. The three states end
  // in the same failure branch, and each round starts from the unchanged MAIN page.
  for (PageState state : {PageState::SETTINGS, PageState::EMPTY, PageState::INVENTORY_HUB}) {
    SCOPED_TRACE(std::string(engine::EnumName(state)));
    int pageChanges = 0;
    engine::Subscription handle = PageManager::OnPageChange().Add([&] { ++pageChanges; });
    h.ClearLog();
    Events().clear();
    // Waits for the sequence to end; a true result does not mean that the page was shown.
    ASSERT_TRUE(ShowAndWait(state, true));
    EXPECT_TRUE(h.LogContains("Failed to load pagestate: " + std::string(engine::EnumName(state))));
    EXPECT_EQ(Current(), PageState::MAIN);
    // The same instance, so MAIN was not released and loaded again.
    EXPECT_EQ(Pages().CurrentPageInfo().page(), main);
    EXPECT_EQ(Pages().GetPageOptions(), options);
    EXPECT_TRUE(main->node()->activeInHierarchy());
    EXPECT_FLOAT_EQ(Pages().mainCanvasGroup->alpha(), 1.0f);
    EXPECT_TRUE(GUIManager::TopBar()->TopBar()->node()->activeSelf());
    // History is written only after a successful load, so the failed states leave no entry.
    EXPECT_EQ(HistoryStates(Pages()), std::vector<PageState>{PageState::NEWS});
    EXPECT_EQ(pageChanges, 0);
    // Only the error shows (the debug overlay's dialog opens with the run's first one).
    for (const std::string& e : Events()) EXPECT_EQ(e, "errorSetup") << Joined(Events());
    EXPECT_EQ(Pages().pageHolder->childCount(), 1);
    handle.Reset();
  }
  // The way back still leads where it led.
  Pages().HistoryGoBack();
  Settle();
  EXPECT_EQ(Current(), PageState::NEWS);
}

// The bar shown by a page after the page change still shows the back button its history asks.
TEST_F(PageManagerTest, BarShownByTheNewPageShowsTheBackButton) {
  // The page change is raised while the bar is still hidden and unsubscribed, so only the update
  // in its OnEnable can show the button here.
  ASSERT_TRUE(MakeGui());
  ASSERT_TRUE(ShowAndWait(PageState::NEWS, true));
  ASSERT_FALSE(GUIManager::TopBar()->TopBar()->node()->activeSelf());
  ASSERT_TRUE(ShowAndWait(PageState::FRIENDS, true));
  TopBarController* bar = GUIManager::TopBar()->TopBar();
  ASSERT_TRUE(bar->node()->activeSelf());
  EXPECT_TRUE(bar->buttonBack->node()->activeSelf());
}

// While a page loads, the one on screen is still the current page; the sequence names the
// page it brings, and the last page that was shown whole.
TEST_F(PageManagerTest, ShowingAndShownPageStates) {
  ASSERT_TRUE(MakeGui());
  ASSERT_TRUE(ShowAndWait(PageState::NEWS, true));
  EXPECT_EQ(Pages().LastShownPageState(), PageState::NEWS);
  EXPECT_EQ(Pages().ShowingPageState(), PageState::EMPTY);
  Pages().Show(PageState::MAIN, true);
  // Holds before any frame has passed: the sequence runs up to its load inside the Show call.
  EXPECT_EQ(Pages().ShowingPageState(), PageState::MAIN);
  EXPECT_EQ(Current(), PageState::NEWS);
  EXPECT_EQ(Pages().LastShownPageState(), PageState::NEWS);
  Settle();
  EXPECT_EQ(Pages().LastShownPageState(), PageState::MAIN);
  EXPECT_EQ(Pages().ShowingPageState(), PageState::EMPTY);
}

TEST_F(PageManagerTest, PageChangeClearsPageInterceptions) {
  ASSERT_TRUE(MakeGui());
  ASSERT_TRUE(ShowAndWait(PageState::MAIN, true));
  BackLogic::AddInterception([] {}, BackLogic::InterceptType::PAGE);
  BackLogic::AddInterception([] {}, BackLogic::InterceptType::MODAL);
  // A page change clears the PAGE stack only; an open modal keeps its interception.
  ASSERT_TRUE(ShowAndWait(PageState::NEWS, true));
  EXPECT_EQ(BackLogic::PageStackSize(), 0u);
  EXPECT_EQ(BackLogic::ModalStackSize(), 1u);
}

TEST_F(PageManagerTest, ConnectingPageServiceForTheOnlineLayer) {
  ASSERT_TRUE(MakeGui());
  ASSERT_EQ(engine::Links::Get<IPageService>(), &Pages());
  engine::Links::Get<IPageService>()->ShowConnectingPage();
  Settle();
  EXPECT_EQ(Current(), PageState::CONNECTING);
  // ShowConnectingPage passes false for history, so there is no entry to go back to.
  EXPECT_FALSE(Pages().HistoryExists());
}

// LoadDataBeforeShow always lets the show go on: a reply, a failure with or without a
// text, and no answer at all (after the time-out).
TEST_F(PageManagerTest, LoadDataBeforeShowNeverHangs) {
  ASSERT_TRUE(MakeGui());
  ASSERT_TRUE(ShowAndWait(PageState::NEWS, true));
  auto* page = static_cast<TestPage*>(Pages().CurrentPageInfo().page());
  struct Case {
    TestPage::Reply reply;
    bool success;
    std::string failText;  // empty: no failure callback
  };
  // A failure with text and one without differ in the callback: the one without text must not call
  // it at all, the others that fail call it once. A missing reply produces its own text.
  const Case cases[] = {
      {TestPage::Reply::Success, true, ""},
      {TestPage::Reply::Fail, false, "server said no"},
      {TestPage::Reply::EmptyFail, false, ""},
      {TestPage::Reply::Never, false, "no answer from user/news in time"},
  };
  for (const Case& c : cases) {
    TestPage::reply = c.reply;
    bool succeeded = false;
    std::string failed;
    int fails = 0;
    engine::RoutineRef ref = page->StartRoutine(page->LoadDataBeforeShow(
        "user/news", [&](const engine::Json& j) { succeeded = j["data"]["n"].GetInt() == 1; },
        [&](const std::string& m) {
          failed = m;
          ++fails;
        }));
    EXPECT_TRUE(h.StepUntil([&] { return !ref.IsRunning(); }, 60 * 40)) << int(c.reply);
    EXPECT_EQ(succeeded, c.success);
    EXPECT_EQ(failed, c.failText);
    EXPECT_EQ(fails, c.failText.empty() ? 0 : 1);
  }
  // One request per case: a failure or a time-out is not tried again.
  EXPECT_EQ(TestPage::requests.size(), 4u);
}

TEST(PageOptions, TypedReads) {
  PageOptions o;
  o.Add("n", std::string("12")).Add("bad", std::string("abc")).Add("flag", true).Add("num", 7).Add("nul", nullptr);
  EXPECT_EQ(o.GetInt("k", 5), 5);
  EXPECT_EQ(o.GetInt("n", 5), 12);
  EXPECT_EQ(o.GetInt("bad", 5), 5);
  EXPECT_EQ(o.GetLong("n", 1), 12);
  EXPECT_EQ(o.GetInt("num", 0), 7);
  EXPECT_TRUE(o.GetBool("flag"));
  EXPECT_FALSE(o.GetBool("n"));
  EXPECT_FALSE(o.GetBool("missing"));
  // A key that holds null counts as present: it reads as an empty string, not as the default.
  EXPECT_EQ(o.GetString("nul", "def"), "");
  EXPECT_EQ(o.GetString("missing", "def"), "def");
  o.Add("n", std::string("99999999999"));
  EXPECT_EQ(o.GetInt("n", 3), 3);  // beyond 32 bits
  EXPECT_EQ(o.GetLong("n", 3), 99999999999LL);
  // Adding "n" a second time replaced its value, so the size stays at five.
  EXPECT_EQ(o.size(), 5u);
}

TEST(PageConfig, AddressByFormat) {
  PageConfig config;
  config.SetAddress(PageState::MAIN, "Pages/Main Landscape", "Pages/Main Portrait");
  EXPECT_EQ(config.GetAddress(PageState::MAIN, GameFormatType::LANDSCAPE), "Pages/Main Landscape");
  EXPECT_EQ(config.GetAddress(PageState::MAIN, GameFormatType::PORTRAIT), "Pages/Main Portrait");
  EXPECT_EQ(config.GetPageAddress(PageState::MAIN), "Pages/Main Portrait");  // no game manager: portrait
  EXPECT_EQ(config.GetPageAddress(PageState::EMPTY), "");
  EXPECT_EQ(config.GetPageAddress(static_cast<PageState>(8)), "");
  // A page added to the table must be counted here as well.
  EXPECT_EQ(PageConfig::Rows().size(), 28u);
}

}  // namespace
}  // namespace Skarnvald::frame_test
