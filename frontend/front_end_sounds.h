#pragma once
// The sounds the front-end dialogs play: common UI sounds go to the ICommonUISounds link
// when one is provided (tests record them), else to the sound banks; battle UI sounds go
// to the sound banks. Nothing plays when there are no banks.
#include "app/media/sound_bank.h"

namespace Skarnvald {

struct FrontEndSounds {
  static void Common(UICommon_SoundBank::SoundType sound);
  static void Battle(UIBattle_SoundBank::SoundTypeBattle sound);
};

}  // namespace Skarnvald
