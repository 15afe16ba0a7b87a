#pragma once
// The one arbiter of back requests (the back key, the top bar's back button, the back
// buttons of pages and dialogs). Pages and dialogs that handle back themselves push an
// interception for the time of their showing: the page stack is cleared at every page
// change, the dialog stack when a dialog is hidden with the fade.
#include <functional>
#include <vector>

namespace Skarnvald {

class BackLogic {
 public:
  enum class InterceptType { ALL = 0, PAGE = 1, MODAL = 2 };
  using Action = std::function<void()>;

  BackLogic() = delete;

  static void GoBack();
  // PAGE or MODAL; ALL (or anything else) registers nothing.
  static void AddInterception(Action action, InterceptType type);
  static void ClearStack(InterceptType type);
  // Whether the stack intercepts; entries without an action at its top are dropped first.
  static bool CheckForBackInterception(InterceptType type);
  // Consumes and runs one interception: the dialog stack's first, else the page stack's.
  static void InvokeAction();

  static std::size_t PageStackSize() { return backInterceptActionsPage().size(); }
  static std::size_t ModalStackSize() { return backInterceptActionsModal().size(); }

  // Quitting the application: the world's loop ends after this frame (the settings
  // menu's quit confirmation).
  static void QuitApplication();

  // Loads the settings menu, sets it up (quit confirmed: quit; close: hide the dialog)
  // and shows it.
  static void OpenSettingsMenu();

 private:
  static std::vector<Action>& backInterceptActionsPage();
  static std::vector<Action>& backInterceptActionsModal();
  static bool Intercepts(std::vector<Action>& stack);
};

}  // namespace Skarnvald
