/*
 * Looks up where a sound goes on each call and stores nothing, so a link or bank provided later
 * counts from the next call. A common sound taken by the link is not played from the banks too.
 */
#include "frontend/front_end_sounds.h"

#include "app/media/audio_manager.h"
#include "app/media/bank_container.h"
#include "app/pages/i_common_ui_sounds.h"
#include "engine/core/links.h"

namespace Skarnvald {

void FrontEndSounds::Common(UICommon_SoundBank::SoundType sound) {
  if (ICommonUISounds* sounds = engine::Links::Get<ICommonUISounds>()) {
    sounds->PlayCommonUISound(static_cast<int>(sound));
    return;
  }
  if (BankContainer* banks = AudioManager::SoundBanks()) banks->GetCommonUISound(sound).Play();
}

void FrontEndSounds::Battle(UIBattle_SoundBank::SoundTypeBattle sound) {
  if (BankContainer* banks = AudioManager::SoundBanks()) banks->GetBattleUISound(sound).Play();
}

}  // namespace Skarnvald
