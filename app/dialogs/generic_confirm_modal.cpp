/*
 * Links the confirmation widget inside the modal to the modal's own callbacks. Setup shows the
 * question and wires the widget; either answer runs its callback and then hides the modal, and
 * closing the widget counts as cancelling.
 */
#include "app/dialogs/generic_confirm_modal.h"

#include "app/pages/gui_manager.h"
#include "app/pages/modal_manager.h"
#include "app/widgets/page_element_confirmation_dialog.h"

namespace Skarnvald {

void GenericConfirm_Modal::OnCloned(const engine::CloneMap& map) { confirmationDialog = map.Remap(confirmationDialog); }

void GenericConfirm_Modal::Setup(const std::string& questionText) {
  PageElement_ConfirmationDialog* dialog = confirmationDialog.Get();
  if (!dialog) return;
  dialog->Show(HEADER, questionText.empty() ? std::string(DESCRIPTION) : questionText);
  // The widget's callbacks hold a weak reference, so an answer that comes after the modal is gone
  // does nothing.
  engine::Weak<GenericConfirm_Modal> self(this);
  dialog->OnConfirm = [self] { engine::IfAlive(self, [](GenericConfirm_Modal& m) { m.Confirm(); }); };
  dialog->OnCancel = [self] { engine::IfAlive(self, [](GenericConfirm_Modal& m) { m.Cancel(); }); };
  dialog->OnClose = dialog->OnCancel;
}

void GenericConfirm_Modal::Confirm() {
  // Calls a copy, so the callback may replace or clear OnConfirm while it runs.
  if (auto cb = OnConfirm) cb();
  if (ModalManager* modal = GUIManager::Modal()) modal->Hide(false);
}

void GenericConfirm_Modal::Cancel() {
  if (auto cb = OnCancel) cb();
  if (ModalManager* modal = GUIManager::Modal()) modal->Hide(false);
}

void GenericConfirm_Modal::RegisterComponentType() {
  RegisterModalType<GenericConfirm_Modal>("GenericConfirm_Modal");
  engine::ComponentRegistry::Instance()
      .Extend<GenericConfirm_Modal>("GenericConfirm_Modal", "GenericConfirm_Modal")
      .Field("confirmationDialog", &GenericConfirm_Modal::confirmationDialog);
}

}  // namespace Skarnvald
