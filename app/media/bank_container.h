#pragma once
// The loaded sound banks and the look-ups callers use: common and battle UI sounds, and a
// unit type's attack sound, hit sound and attack delay. A bank that has not loaded (yet)
// is empty: its look-ups give containers that play nothing.
#include <map>
#include <memory>

#include "app/media/sound_bank.h"

namespace Skarnvald {

class BankContainer {
 public:
  std::shared_ptr<const Music_SoundBank> Music;
  std::shared_ptr<const UICommon_SoundBank> UI_Common;
  std::shared_ptr<const UIBattle_SoundBank> UI_Battle;
  std::shared_ptr<const Attacks_SoundBank> Attacks;
  std::shared_ptr<const VFX_SoundBank> VFX;
  std::map<Faction::Type, std::shared_ptr<const FactionSoundBank>> allFactionSoundBanks;
  std::map<Unit::UnitType, FactionSoundBank::UnitAudioInfo> allUnitAudioInfos;

  // The first record for a unit type wins.
  void AddFaction(Faction::Type factionType, std::shared_ptr<const FactionSoundBank> bank);
  // The zero record (LIGHT, HIT_METAL, no delay) for a type no bank lists.
  FactionSoundBank::UnitAudioInfo GetUnitAudioInfo(Unit::UnitType unitType) const;
  const AudioContainerSoundArray& GetCommonUISound(UICommon_SoundBank::SoundType type) const;
  const AudioContainerSoundArray& GetBattleUISound(UIBattle_SoundBank::SoundTypeBattle type) const;
  const AudioContainerSoundArray& GetAttackSoundFromUnit(Unit::UnitType unitType) const;
  const AudioContainerSoundArray& GetHitSoundFromUnit(Unit::UnitType unitType) const;
};

}  // namespace Skarnvald
