#pragma once
// Loads, shows, hides and releases the pages (one at a time) and keeps the back history.
// The current page stays until the next one has loaded; a page that fails to load leaves
// the current one on screen.
// Lives in the UI manager content.
//
// A Show issued while another show sequence runs cancels that sequence: the later
// request wins, and nothing of the earlier one touches the page that replaced it.
#include <memory>
#include <optional>
#include <vector>

#include "app/pages/game_page.h"
#include "app/pages/page_config.h"
#include "engine/content/component_registry.h"
#include "engine/content/content_store.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "engine/core/tween.h"
#include "game/helpers/page_options.h"
#include "game/helpers/page_state.h"
#include "online/i_page_service.h"

namespace engine {
class Canvas;
class CanvasGroup;
}  // namespace engine

namespace Skarnvald {

class CanvasScalerExtended;

struct PageInfo {
  engine::Weak<GamePage> Page;
  PageState pageState = PageState::EMPTY;
  PageOptionsPtr pageOptions;
  GamePage* page() const { return Page.Get(); }
};

class HistoryElement {
 public:
  HistoryElement(PageState state, PageOptionsPtr options) : state_(state), options_(std::move(options)) {}
  PageState GetPageState() const { return state_; }
  const PageOptionsPtr& GetOptions() const { return options_; }

 private:
  PageState state_;
  PageOptionsPtr options_;
};

class PageManager : public engine::Component, public IPageService {
 public:
  static constexpr float PAGE_FADE_IN_TIME = 0.1f;

  // Set in the UI manager content.
  engine::Canvas* mainCanvas = nullptr;
  CanvasScalerExtended* canvasScaler = nullptr;
  engine::Weak<engine::Node> pageHolder;
  PageConfig* pageConfig = nullptr;
  engine::CanvasGroup* mainCanvasGroup = nullptr;

  // Raised once per page change, after the background is set and before OnBeforeShow.
  static engine::Event<>& OnPageChange();

  const PageInfo& CurrentPageInfo() const { return currentPageInfo_; }
  void UpdatePageInfo(PageInfo info) { currentPageInfo_ = std::move(info); }

  void Show(PageState state, bool addCurrentPageToHistory);
  void Show(PageState state, PageOptionsPtr opts, bool addCurrentPageToHistory);
  // The same, as a routine that ends when the show sequence has ended.
  engine::Routine ShowYieldable(PageState state, bool addCurrentPageToHistory);
  engine::Routine ShowYieldable(PageState state, PageOptionsPtr opts, bool addCurrentPageToHistory);
  // The show sequence itself.
  engine::Routine SetupPage(PageState state, PageOptionsPtr opts, bool addCurrentPageToHistory);
  bool IsShowing() const { return showRoutine_.IsRunning(); }
  // The page the running show sequence brings (EMPTY when none runs).
  PageState ShowingPageState() const { return IsShowing() ? showingState_ : PageState::EMPTY; }
  // The page of the last show sequence that ran to its end.
  PageState LastShownPageState() const { return lastShownState_; }

  bool HistoryExists() const { return !historyStack_.empty(); }
  void HistoryGoBack();
  void HistoryAdd(PageState state, PageOptionsPtr opts);
  void HistoryClear() { historyStack_.clear(); }
  void AddOptionsToCurrentPageHistory(PageOptionsPtr opts);
  const std::vector<HistoryElement>& historyStack() const { return historyStack_; }
  const std::optional<HistoryElement>& currentHistoryElement() const { return currentHistoryElement_; }

  void ReloadPage();
  void ReleaseCurrentPage();
  void TogglePageHolderVisibility(bool toggle);
  PageOptionsPtr GetPageOptions() const;

  // Accepted and do nothing.
  static void ShowLoadingOverlay() {}
  static void HideLoadingOverlayStatic() {}

  // IPageService
  void HideLoadingOverlay() override {}
  void ShowConnectingPage() override { Show(PageState::CONNECTING, false); }

  static void RegisterComponentType();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void HideHolder();
  engine::Node* StagingNode();
  void FadeIn(engine::Weak<GamePage> page);

  PageInfo currentPageInfo_;
  engine::TweenId tweenID = 0;
  bool isAnimating = false;
  std::vector<HistoryElement> historyStack_;
  std::optional<HistoryElement> currentHistoryElement_;
  engine::InstanceHandle handleLoadPage;
  engine::InstanceHandle handlePendingPage_;
  engine::Weak<engine::Node> staging_;
  PageState showingState_ = PageState::EMPTY;
  PageState lastShownState_ = PageState::EMPTY;
  engine::RoutineRef showRoutine_;
  std::uint64_t showSerial_ = 0;
};

}  // namespace Skarnvald
