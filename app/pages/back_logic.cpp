/*
 * Decides what one back request does by trying handlers in a fixed order and stopping at the first
 * that applies: spinner, debug dialog, dialog interception, visible dialog, page interception,
 * page history, settings menu. Interceptions wait in two process-wide stacks with the newest on
 * top, and running one consumes it. Whoever adds an entry relies on it being run or its stack
 * being cleared, because nothing ties it to the lifetime of its owner.
 */
#include "app/pages/back_logic.h"

#include "app/pages/gui_manager.h"
#include "app/pages/i_settings_menu.h"
#include "app/pages/modal_manager.h"
#include "app/pages/page_manager.h"
#include "app/startup/debug_gui_manager.h"
#include "app/startup/game_manager.h"
#include "app/widgets/loading_spinner.h"
#include "engine/core/world.h"
#include "game/helpers/util.h"

namespace Skarnvald {

// Built on the first call, so adding an interception does not depend on the initialisation order
// of other statics.
std::vector<BackLogic::Action>& BackLogic::backInterceptActionsPage() {
  static std::vector<Action> stack;
  return stack;
}

std::vector<BackLogic::Action>& BackLogic::backInterceptActionsModal() {
  static std::vector<Action> stack;
  return stack;
}

void BackLogic::AddInterception(Action action, InterceptType type) {
  switch (type) {
    case InterceptType::PAGE: backInterceptActionsPage().push_back(std::move(action)); break;
    case InterceptType::MODAL: backInterceptActionsModal().push_back(std::move(action)); break;
    default: Util::Log("Can't add action as 'ALL'"); break;
  }
}

void BackLogic::ClearStack(InterceptType type) {
  switch (type) {
    case InterceptType::PAGE: backInterceptActionsPage().clear(); break;
    case InterceptType::MODAL: backInterceptActionsModal().clear(); break;
    case InterceptType::ALL:
      backInterceptActionsPage().clear();
      backInterceptActionsModal().clear();
      break;
  }
}

// Asking changes the stack: with an action below one empty entry it answers true and leaves the
// action on top, but with empty entries alone it answers true and leaves nothing to run.
bool BackLogic::Intercepts(std::vector<Action>& stack) {
  if (stack.empty()) return false;
  // Empty entries at the top are dropped; the stack still counted as intercepting.
  while (!stack.empty() && !stack.back()) stack.pop_back();
  return true;
}

bool BackLogic::CheckForBackInterception(InterceptType type) {
  switch (type) {
    case InterceptType::PAGE: return Intercepts(backInterceptActionsPage());
    case InterceptType::MODAL: return Intercepts(backInterceptActionsModal());
    // When the page stack intercepts, the dialog stack is neither asked nor trimmed.
    case InterceptType::ALL: return Intercepts(backInterceptActionsPage()) || Intercepts(backInterceptActionsModal());
  }
  return false;
}

void BackLogic::InvokeAction() {
  std::vector<Action>* stack = nullptr;
  if (CheckForBackInterception(InterceptType::MODAL))
    stack = &backInterceptActionsModal();
  else if (CheckForBackInterception(InterceptType::PAGE))
    stack = &backInterceptActionsPage();
  if (!stack || stack->empty()) return;
  // Taken off the stack before it runs, because the action may add interceptions or clear the
  // stack, which would otherwise move or destroy the function during its own call.
  Action action = std::move(stack->back());
  stack->pop_back();
  if (action) action();
}

void BackLogic::GoBack() {
  // The request is dropped here, not kept for when the spinner goes away.
  if (LoadingSpinner::LoadingSpinnerIsActive()) return;
  if (DebugGUIManager* debug = GUIManager::Debug(); debug && debug->ModalIsVisible()) {
    debug->Hide();
    return;
  }
  if (CheckForBackInterception(InterceptType::MODAL)) {
    InvokeAction();
    return;
  }
  ModalManager* modal = GUIManager::Modal();
  if (modal && modal->ModalIsVisible()) {
    modal->Hide(false);
    return;
  }
  if (CheckForBackInterception(InterceptType::PAGE)) {
    InvokeAction();
    return;
  }
  PageManager* page = GUIManager::Page();
  if (page && page->HistoryExists()) {
    page->HistoryGoBack();
    return;
  }
  if (!GameManager::AppStartedNow()) return;
  OpenSettingsMenu();
}

void BackLogic::QuitApplication() {
  if (engine::World* world = engine::World::Current()) world->RequestQuit();
}

void BackLogic::OpenSettingsMenu() {
  ModalManager* modal = GUIManager::Modal();
  if (!modal) return;
  modal->Instantiate(ModalType::SETTINGS_MENU, [](Modal* m) {
    if (auto* settings = dynamic_cast<ISettingsMenu*>(m)) {
      settings->Setup();
      settings->SetOnQuitConfirm([] { QuitApplication(); });
      settings->SetOnClose([] {
        // The manager is looked up again at closing time, as the callback can run long after this
        // function has returned.
        if (ModalManager* mm = GUIManager::Modal()) mm->Hide(false);
      });
    }
    m->Show();
  });
}

}  // namespace Skarnvald
