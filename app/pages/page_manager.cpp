/*
 * Replaces the page on screen through one coroutine, SetupPage, which Show and its variants start.
 * The new page is loaded first; only then is the old one hidden and released, the history updated,
 * the background set, the page change raised and the new page faded in. A serial number, raised by
 * each sequence, tells a resumed step whether a newer request has taken over. Two handles split
 * ownership: one holds the page on screen, the other the page still loading.
 */
#include "app/pages/page_manager.h"

#include <utility>

#include "app/pages/back_logic.h"
#include "app/pages/gui_manager.h"
#include "app/pages/i_background_manager.h"
#include "app/pages/top_bar_manager.h"
#include "engine/core/links.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"

namespace Skarnvald {

// The event is one static shared by every page manager, so subscriptions do not depend on which
// manager exists.
engine::Event<>& PageManager::OnPageChange() {
  static engine::Event<> event;
  return event;
}

void PageManager::Awake() {
  currentPageInfo_ = PageInfo{};
  // The first page manager serves the online services; a later copy leaves it in place.
  if (engine::Links* links = engine::Links::Current(); links && !links->Has<IPageService>())
    links->Provide<IPageService>(this);
}

void PageManager::OnDestroy() {
  if (engine::Links* links = engine::Links::Current()) links->Withdraw<IPageService>(this);
  handleLoadPage.Release();
  handlePendingPage_.Release();
}

void PageManager::Show(PageState state, bool addCurrentPageToHistory) {
  Show(state, PageOptions::GetInstance(), addCurrentPageToHistory);
}

void PageManager::Show(PageState state, PageOptionsPtr opts, bool addCurrentPageToHistory) {
  // The later request wins: the running sequence stops at its next wait and every step
  // after a wait checks that it is still the current one.
  if (showRoutine_.IsRunning()) StopRoutine(showRoutine_);
  showRoutine_ = StartRoutine(SetupPage(state, std::move(opts), addCurrentPageToHistory));
}

engine::Routine PageManager::ShowYieldable(PageState state, bool addCurrentPageToHistory) {
  return ShowYieldable(state, PageOptions::GetInstance(), addCurrentPageToHistory);
}

engine::Routine PageManager::ShowYieldable(PageState state, PageOptionsPtr opts, bool addCurrentPageToHistory) {
  Show(state, std::move(opts), addCurrentPageToHistory);
  co_await showRoutine_;
}

void PageManager::HideHolder() {
  if (mainCanvasGroup) mainCanvasGroup->SetAlpha(0);
  engine::Tweens::Cancel(tweenID);
  tweenID = 0;
  isAnimating = false;
}

// Without a canvas group there is nothing to fade, so the page gets its completion hook at once.
// Otherwise the callback holds weak references, as manager or page may be gone when the fade ends.
void PageManager::FadeIn(engine::Weak<GamePage> page) {
  if (!mainCanvasGroup) {
    if (GamePage* p = page.Get()) p->RunOnShowComplete();
    return;
  }
  isAnimating = true;
  engine::Weak<PageManager> self(this);
  tweenID = engine::Tweens::Alpha(mainCanvasGroup, 1, PAGE_FADE_IN_TIME)
                .OnComplete([self, page] {
                  if (PageManager* pm = self.Get()) pm->isAnimating = false;
                  if (GamePage* p = page.Get()) p->RunOnShowComplete();
                })
                .id();
}

// OnHide runs while the page still exists; releasing the handle first could leave the hook no page
// to run on.
void PageManager::ReleaseCurrentPage() {
  if (GamePage* page = currentPageInfo_.page()) page->RunOnHide();
  if (handleLoadPage.IsValid()) handleLoadPage.Release();
}

engine::Node* PageManager::StagingNode() {
  if (!staging_) {
    engine::Node* holder = engine::Node::Create("Page Staging");
    holder->SetParent(node(), false);
    holder->SetActive(false);
    staging_ = engine::Weak<engine::Node>(holder);
  }
  return staging_.Get();
}

engine::Routine PageManager::SetupPage(PageState state, PageOptionsPtr opts, bool addCurrentPageToHistory) {
  const std::uint64_t serial = ++showSerial_;
  if (!opts) opts = PageOptions::GetInstance();
  showingState_ = state;
  // A page of a sequence that a later Show stopped.
  if (handlePendingPage_.IsValid()) handlePendingPage_.Release();

  // The new page loads under an inactive holder while the current one stays on screen:
  // a page that fails to load leaves the player where they were.
  const std::string address = pageConfig ? pageConfig->GetPageAddress(state) : std::string();
  engine::ContentStore& store = engine::ContentStore::Of(*node()->world());
  handlePendingPage_ = store.InstantiateAsync(address, StagingNode());
  // This copy keeps the wait on this sequence's own load, even if a later Show replaces the
  // member.
  engine::InstanceHandle handle = handlePendingPage_;
  co_await handle;
  if (serial != showSerial_) co_return;

  engine::Node* pageNode = handle.Result();
  GamePage* page = pageNode ? pageNode->GetComponent<GamePage>() : nullptr;
  // An empty address, as for EMPTY, ends here too. Nothing of the current page, the history or the
  // fade has been touched so far.
  if (!page) {
    engine::Log::Error("Failed to load pagestate: " + std::string(engine::EnumName(state)));
    // A content without a page component is of no use either.
    handlePendingPage_.Release();
    showingState_ = PageState::EMPTY;
    co_return;
  }

  ReleaseCurrentPage();
  HideHolder();
  currentPageInfo_ = PageInfo{};
  BackLogic::ClearStack(BackLogic::InterceptType::PAGE);
  // Comes before the page change is raised, because the top bar reads the history in that event to
  // show or hide its back button.
  if (addCurrentPageToHistory) HistoryAdd(state, opts);
  currentPageInfo_.pageState = state;
  currentPageInfo_.pageOptions = opts;
  // The exchange empties the pending handle. Otherwise the next sequence would release the page
  // now on screen as an abandoned load.
  handleLoadPage = std::exchange(handlePendingPage_, engine::InstanceHandle{});
  engine::Weak<GamePage> weakPage(page);
  currentPageInfo_.Page = weakPage;
  // Awake and OnEnable of the new page run here, with the old page's hooks done.
  pageNode->SetParent(pageHolder.Get(), false);

  if (IBackgroundManager* background = GUIManager::Background()) {
    co_await background->Set(page->backgroundType);
    if (serial != showSerial_ || !weakPage) co_return;
    background->ToggleCaptainVisibility(page->showCaptainInBackground);
  }

  if (OnPageChange().HasSubscribers()) OnPageChange().Invoke();
  // A subscriber may have called Show itself or destroyed the page.
  if (serial != showSerial_ || !weakPage) co_return;

  if (TopBarManager* topBar = GUIManager::TopBar()) topBar->ToggleShow(page->showTopBar);

  co_await page->RunOnBeforeShow();
  if (serial != showSerial_ || !weakPage) co_return;

  FadeIn(weakPage);
  // Runs alongside the fade, which is not waited for.
  co_await weakPage.Get()->RunOnShow();
  if (serial != showSerial_) co_return;
  co_await engine::NextFrame();
  lastShownState_ = state;
  showingState_ = PageState::EMPTY;
}

// Pushes the previous element, not the new one: NEWS then FRIENDS leaves NEWS on the stack. A
// repeat of the current state is pushed only onto an empty stack; otherwise it just replaces the
// options.
void PageManager::HistoryAdd(PageState state, PageOptionsPtr opts) {
  if (currentHistoryElement_) {
    if (historyStack_.empty() || state != currentHistoryElement_->GetPageState())
      historyStack_.push_back(*currentHistoryElement_);
  }
  currentHistoryElement_.emplace(state, std::move(opts));
}

void PageManager::HistoryGoBack() {
  while (!historyStack_.empty()) {
    HistoryElement entry = historyStack_.back();
    historyStack_.pop_back();
    if (entry.GetPageState() == currentPageInfo_.pageState) continue;
    // Without this reset, HistoryAdd would push the page being left, and going back twice would
    // return to it.
    currentHistoryElement_.reset();
    Show(entry.GetPageState(), entry.GetOptions(), true);
    return;
  }
}

// Replaces the options kept for the history only; GetPageOptions still returns those the page was
// shown with.
void PageManager::AddOptionsToCurrentPageHistory(PageOptionsPtr opts) {
  if (currentHistoryElement_) currentHistoryElement_.emplace(currentPageInfo_.pageState, std::move(opts));
}

void PageManager::ReloadPage() { Show(currentPageInfo_.pageState, PageOptions::GetInstance(), true); }

// Fading in again also runs the page's show-complete hook again.
void PageManager::TogglePageHolderVisibility(bool toggle) {
  HideHolder();
  if (toggle) FadeIn(currentPageInfo_.Page);
}

PageOptionsPtr PageManager::GetPageOptions() const {
  return currentPageInfo_.pageOptions ? currentPageInfo_.pageOptions : PageOptions::GetInstance();
}

void PageManager::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<PageManager>("PageManager")
      .Field("mainCanvas", &PageManager::mainCanvas)
      .Field("pageHolder", &PageManager::pageHolder)
      .Field("pageConfig", &PageManager::pageConfig)
      .Field("mainCanvasGroup", &PageManager::mainCanvasGroup);
}

}  // namespace Skarnvald
