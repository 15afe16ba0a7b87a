/*
 * Default behaviour of a dialog: both show hooks end at once, sounds go through a callback that
 * may be unset, and showing is handed to the modal manager.
 */
#include "app/modal.h"

#include "app/gui_manager.h"
#include "app/modal_manager.h"
#include "engine/log.h"
#include "engine/node.h"

namespace Skarnvald {

engine::Routine Modal::OnBeforeShow() { co_return; }
engine::Routine Modal::OnShow() { co_return; }
engine::Routine Modal::RunOnBeforeShow() { co_await OnBeforeShow(); }
engine::Routine Modal::RunOnShow() { co_await OnShow(); }

void Modal::OpenModalSound() {
  if (PlayCommonUISound) PlayCommonUISound(SOUND_BUTTON_CONFIRM);
}

void Modal::CloseModalSound() {
  if (PlayCommonUISound) PlayCommonUISound(SOUND_BUTTON_CANCEL);
}

void Modal::Show() {
  if (ModalManager* mm = GUIManager::Modal()) mm->Show();
}

// A failed load and content without a Modal end the same way, with an error in the log and null,
// so callers must check the result.
Modal* Modal::FromLoadedInstance(const engine::InstanceHandle& handle, ModalType type) {
  engine::Node* instance = handle.Result();
  Modal* modal = instance ? instance->GetComponent<Modal>() : nullptr;
  if (!modal) {
    engine::Log::Error("Failed to load modalType: " + std::string(engine::EnumName(type)));
    return nullptr;
  }
  modal->Type(type);
  return modal;
}

void Modal::RegisterComponentType() { RegisterModalType<Modal>("Modal"); }

}  // namespace Skarnvald
