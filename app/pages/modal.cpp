/*
 * Gives every dialog its default behaviour: show hooks that do nothing, the opening and closing
 * sounds, and the step that turns a finished instantiation into a typed dialog. Show passes
 * control to the dialog host, which comes back through the Run methods to the virtual hooks.
 */
#include "app/pages/modal.h"

#include "app/media/audio_manager.h"
#include "app/media/bank_container.h"
#include "app/pages/gui_manager.h"
#include "app/pages/i_common_ui_sounds.h"
#include "app/pages/modal_manager.h"
#include "engine/core/links.h"
#include "engine/core/log.h"
#include "engine/core/node.h"

namespace Skarnvald {

engine::Routine Modal::OnBeforeShow() { co_return; }
engine::Routine Modal::OnShow() { co_return; }
engine::Routine Modal::RunOnBeforeShow() { co_await OnBeforeShow(); }
engine::Routine Modal::RunOnShow() { co_await OnShow(); }

namespace {

void PlayCommon(int sound) {
  // Looked up at each sound, so a recorder takes effect from the next sound on. With neither a
  // recorder nor sound banks the call is silent.
  if (ICommonUISounds* sounds = engine::Links::Get<ICommonUISounds>()) {
    sounds->PlayCommonUISound(sound);
    return;
  }
  if (BankContainer* banks = AudioManager::SoundBanks())
    banks->GetCommonUISound(static_cast<UICommon_SoundBank::SoundType>(sound)).Play();
}

}  // namespace

void Modal::OpenModalSound() { PlayCommon(SOUND_BUTTON_CONFIRM); }

void Modal::CloseModalSound() { PlayCommon(SOUND_BUTTON_CANCEL); }

void Modal::Show() {
  if (ModalManager* mm = GUIManager::Modal()) mm->Show();
}

Modal* Modal::FromLoadedInstance(const engine::InstanceHandle& handle, ModalType type) {
  engine::Node* instance = handle.Result();
  // A missing instance and an instance without a Modal both end as null here, so one error line
  // serves both.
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
