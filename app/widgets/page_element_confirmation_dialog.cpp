/*
 * Shows a confirm-or-cancel panel and passes its button clicks on to the owner's callbacks. Show
 * activates the panel, fills the labels and binds the buttons through Relay, which looks up the
 * dialog and its slot at click time. The owner can therefore set the callbacks before or after
 * Show.
 */
#include "app/widgets/page_element_confirmation_dialog.h"

#include "app/widgets/button_click_behaviour.h"
#include "app/widgets/main_button.h"
#include "engine/core/node.h"
#include "engine/ui/label.h"
#include "game/helpers/label_setup.h"

namespace Skarnvald {

namespace {
// Runs the dialog's slot as it is at click time (the owner may reassign it).
std::function<void()> Relay(engine::Weak<PageElement_ConfirmationDialog> self,
                            std::function<void()> PageElement_ConfirmationDialog::*slot) {
  return [self, slot] {
    if (PageElement_ConfirmationDialog* d = self.Get()) {
      // Calling a copy lets the handler reassign its own slot or destroy the dialog while it runs.
      // If the dialog is gone or the slot is empty, the click does nothing.
      auto cb = d->*slot;
      if (cb) cb();
    }
  };
}
}  // namespace

void PageElement_ConfirmationDialog::OnCloned(const engine::CloneMap& map) {
  labelConfirmationHeader = map.Remap(labelConfirmationHeader);
  labelConfirmationDescription = map.Remap(labelConfirmationDescription);
  buttonConfirm = map.Remap(buttonConfirm);
  buttonCancel = map.Remap(buttonCancel);
  buttonClose = map.Remap(buttonClose);
}

void PageElement_ConfirmationDialog::Show(const std::string& header, const std::string& description,
                                          const std::string& confirmText, const std::string& cancelText) {
  if (node()) node()->SetActive(true);
  ExtensionMethods::Setup(labelConfirmationHeader.Get(), header);
  ExtensionMethods::Setup(labelConfirmationDescription.Get(), description);
  engine::Weak<PageElement_ConfirmationDialog> self(this);
  if (MainButton* b = buttonConfirm.Get())
    b->Setup(confirmText, MainButtonColorPreset::BLUE_GREY, Relay(self, &PageElement_ConfirmationDialog::OnConfirm));
  if (MainButton* b = buttonCancel.Get())
    b->Setup(cancelText, MainButtonColorPreset::BLUE_GREY, Relay(self, &PageElement_ConfirmationDialog::OnCancel));
  // The close button is a bare click behaviour without text or preset, so only its handler is set,
  // whereas Setup also makes the two text buttons visible.
  if (ButtonClickBehaviour* b = buttonClose.Get())
    b->OnButtonClick = Relay(self, &PageElement_ConfirmationDialog::OnClose);
}

void PageElement_ConfirmationDialog::Hide() {
  if (node()) node()->SetActive(false);
}

}  // namespace Skarnvald
