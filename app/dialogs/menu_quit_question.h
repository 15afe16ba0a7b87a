#pragma once
// The quit question of the settings and battle menus: the menu part hides (the quit button
// too while a match is still being set up), the confirmation asks, and back, cancel or its
// close button return to the menu (the menu's own back button hides meanwhile). The
// dialog's Confirm runs on confirmation.
#include "app/pages/back_logic.h"
#include "app/widgets/button_click_behaviour.h"
#include "app/widgets/main_button.h"
#include "app/widgets/page_element_confirmation_dialog.h"
#include "battle/battle_engine.h"
#include "battle/battle_manager.h"
#include "engine/core/node.h"
#include "engine/core/object.h"

namespace Skarnvald::MenuQuitQuestion {

// Shows the menu part again in place of the question.
template <typename Dialog>
void BackToMenu(Dialog& dialog) {
  if (PageElement_ConfirmationDialog* d = dialog.confirmationDialog.Get()) d->Hide();
  if (engine::Node* holder = dialog.menuHolder.Get()) holder->SetActive(true);
  if (ButtonClickBehaviour* back = dialog.backButton.Get()) back->node()->SetActive(true);
}

template <typename Dialog>
void Ask(Dialog& dialog, const char* header, const char* description) {
  if (engine::Node* holder = dialog.menuHolder.Get()) holder->SetActive(false);
  // The question has a close button of its own: one way out, not two side by side.
  if (ButtonClickBehaviour* back = dialog.backButton.Get()) back->node()->SetActive(false);
  if (BattleEngine* engine = BattleManager::Engine(); engine && engine->CurrentState() == BattleEngine::State::INIT)
    if (MainButton* quit = dialog.quitButton.Get(); quit && quit->node()) quit->node()->SetActive(false);
  engine::Weak<Dialog> self(&dialog);
  if (PageElement_ConfirmationDialog* question = dialog.confirmationDialog.Get()) {
    question->Show(header, description);
    question->OnConfirm = [self] { engine::IfAlive(self, [](Dialog& d) { d.Confirm(); }); };
    question->OnCancel = [] { BackLogic::GoBack(); };
    question->OnClose = [] { BackLogic::GoBack(); };
  }
  // The modal framework drops the interception when the dialog hides.
  BackLogic::AddInterception([self] { engine::IfAlive(self, [](Dialog& d) { d.CloseConfirmationDialog(); }); },
                             BackLogic::InterceptType::MODAL);
}

}  // namespace Skarnvald::MenuQuitQuestion
