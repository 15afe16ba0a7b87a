/*
 * Finds the container for a unit type or a UI sound. AddFaction merges the unit records of the
 * faction banks into one map, so a unit look-up needs no faction; a bank pointer that is still
 * null leads to one shared empty container.
 */
#include "app/media/bank_container.h"

namespace Skarnvald {

namespace {
// Static, because the look-ups return references that must outlive the call.
const AudioContainerSoundArray& Empty() {
  static const AudioContainerSoundArray empty;
  return empty;
}
}  // namespace

void BankContainer::AddFaction(Faction::Type factionType, std::shared_ptr<const FactionSoundBank> bank) {
  if (!bank) return;
  // A second bank for a faction replaces the first here, but emplace keeps unit records already
  // present, the replaced bank's included.
  allFactionSoundBanks[factionType] = bank;
  for (const auto& info : bank->unitAudioInfos) allUnitAudioInfos.emplace(info.type, info);
}

FactionSoundBank::UnitAudioInfo BankContainer::GetUnitAudioInfo(Unit::UnitType unitType) const {
  auto it = allUnitAudioInfos.find(unitType);
  return it == allUnitAudioInfos.end() ? FactionSoundBank::UnitAudioInfo{} : it->second;
}

const AudioContainerSoundArray& BankContainer::GetCommonUISound(UICommon_SoundBank::SoundType type) const {
  return UI_Common ? UI_Common->GeUISound(type) : Empty();
}

const AudioContainerSoundArray& BankContainer::GetBattleUISound(UIBattle_SoundBank::SoundTypeBattle type) const {
  return UI_Battle ? UI_Battle->GetBattleUISound(type) : Empty();
}

const AudioContainerSoundArray& BankContainer::GetAttackSoundFromUnit(Unit::UnitType unitType) const {
  return Attacks ? Attacks->GetAudioContainer(GetUnitAudioInfo(unitType).attackType) : Empty();
}

const AudioContainerSoundArray& BankContainer::GetHitSoundFromUnit(Unit::UnitType unitType) const {
  return Attacks ? Attacks->GetHitAudioContainer(GetUnitAudioInfo(unitType).hitType) : Empty();
}

}  // namespace Skarnvald
