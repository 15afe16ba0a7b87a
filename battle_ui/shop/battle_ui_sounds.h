#pragma once
// The battle interface's sounds from the audio manager's battle bank; silent while there
// is no audio manager (tests, start-up).
#include "app/media/audio_manager.h"
#include "app/media/bank_container.h"
#include "app/media/sound_bank.h"

namespace Skarnvald {

inline void PlayBattleUISound(UIBattle_SoundBank::SoundTypeBattle type) {
  if (BankContainer* banks = AudioManager::SoundBanks()) banks->GetBattleUISound(type).Play();
}

}  // namespace Skarnvald
