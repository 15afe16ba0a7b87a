/*
 * Builds the sound banks from JSON and picks a container inside a bank by enum value. Both jobs
 * run on tables of member pointers: a position in a table is the enum value, and the name table
 * beside it holds the JSON key for the same position. Entries must therefore follow the enum
 * order, and paired tables must change together. The clip reader is handed down to each container,
 * which turns its record into a clip through it.
 */
#include "app/media/sound_bank.h"

#include <string_view>

namespace Skarnvald {

namespace {

// Chooses a member of the bank by position and returns a reference into the bank, valid as long as
// the bank lives. N comes from the table itself, so a longer table widens the range without a
// change here. The fallback is not range-checked and must be a valid position.
template <typename Bank, std::size_t N>
const AudioContainerSoundArray& Pick(const Bank& bank, int value, AudioContainerSoundArray Bank::*const (&fields)[N],
                                     int fallback) {
  // With the four entries of kCommon, 3 gives completion, while 4 and -1 both give the fallback.
  return bank.*fields[value >= 0 && value < int(N) ? value : fallback];
}

// Reads an enum written either as a number or as a name: with kAttackNames, 3 and "RANGED_BOW"
// give the same value. Names must match exactly, upper case included.
template <typename E, std::size_t N>
E EnumFromJson(const engine::Json& j, const char* const (&names)[N], E def) {
  if (j.IsInt()) {
    int v = j.GetInt();
    // A number outside the table gives the default at once and is not tried as a name.
    return v >= 0 && v < int(N) ? static_cast<E>(v) : def;
  }
  std::string s = j.GetString();
  for (std::size_t i = 0; i < N; ++i)
    if (s == names[i]) return static_cast<E>(i);
  // Reached by a text that matches no name, so a misspelt type loads as the default without an
  // error.
  return def;
}

using UC = UICommon_SoundBank;
using UB = UIBattle_SoundBank;
using AB = Attacks_SoundBank;

// Position is the SoundType value. Pointers to members let one Pick and one ReadArrays serve banks
// of different types.
constexpr AudioContainerSoundArray UC::*kCommon[] = {&UC::buttonDown, &UC::buttonConfirm, &UC::buttonCancel,
                                                     &UC::completion};
// Nineteen entries, positions 0 to 18. Position 0 is also what GetBattleUISound falls back to, so
// moving playClicked changes the fallback as well.
constexpr AudioContainerSoundArray UB::*kBattle[] = {&UB::playClicked,
                                                     &UB::battleQueue,
                                                     &UB::matchFound,
                                                     &UB::battleLoadingCharacterAppear,
                                                     &UB::shopOpen,
                                                     &UB::shopClose,
                                                     &UB::shopLock,
                                                     &UB::shopPossibleUpgradeUnit,
                                                     &UB::spendMoneyUnit,
                                                     &UB::spendMoneyReroll,
                                                     &UB::spendMoneyArmySize,
                                                     &UB::dropUnitOnBoard,
                                                     &UB::benchUnit,
                                                     &UB::upgradeUnit,
                                                     &UB::sellUnit,
                                                     &UB::infoboxToggle,
                                                     &UB::synergyActivationAcheived,
                                                     &UB::fiveSeondsToBattle,
                                                     &UB::battleStartsNow};
// JSON keys for kBattle, position by position. They are looked up letter by letter, so a spelling
// can change only together with the bank files.
constexpr const char* kBattleNames[] = {"playClicked",
                                        "battleQueue",
                                        "matchFound",
                                        "battleLoadingCharacterAppear",
                                        "shopOpen",
                                        "shopClose",
                                        "shopLock",
                                        "shopPossibleUpgradeUnit",
                                        "spendMoneyUnit",
                                        "spendMoneyReroll",
                                        "spendMoneyArmySize",
                                        "dropUnitOnBoard",
                                        "benchUnit",
                                        "upgradeUnit",
                                        "sellUnit",
                                        "infoboxToggle",
                                        "synergyActivationAcheived",
                                        "fiveSeondsToBattle",
                                        "battleStartsNow"};
// Twenty-one entries, positions 0 to 20. A unit's attackType is used directly as the position:
// RANGED_BOW is 3 and leads to rangedAttackBow.
constexpr AudioContainerSoundArray AB::*kAttacks[] = {&AB::lightAttack,
                                                      &AB::normalAttack,
                                                      &AB::heavyAttack,
                                                      &AB::rangedAttackBow,
                                                      &AB::rangedAttackCrossbow,
                                                      &AB::rangedAttackMagicFire,
                                                      &AB::rangedAttackMagicIce,
                                                      &AB::rangedAttackMagicWater,
                                                      &AB::rangedAttackMagicNature,
                                                      &AB::rangedAttackMagicDark,
                                                      &AB::rangedAttackGun,
                                                      &AB::biteAttack,
                                                      &AB::clubAttack,
                                                      &AB::clubHeavyAttack,
                                                      &AB::daggerAttack,
                                                      &AB::whipAttack,
                                                      &AB::tongueAttack,
                                                      &AB::thrownAttack,
                                                      &AB::clawAttack,
                                                      &AB::groundSmashAttack,
                                                      &AB::rangedAttackGunHeavy};
// Keys of the sound arrays in the attack bank. They are not the attack type names that the faction
// banks use, which stand in kAttackNames: position 2 is "heavyAttack" here and "HARD" there.
constexpr const char* kAttackFields[] = {"lightAttack",
                                         "normalAttack",
                                         "heavyAttack",
                                         "rangedAttackBow",
                                         "rangedAttackCrossbow",
                                         "rangedAttackMagicFire",
                                         "rangedAttackMagicIce",
                                         "rangedAttackMagicWater",
                                         "rangedAttackMagicNature",
                                         "rangedAttackMagicDark",
                                         "rangedAttackGun",
                                         "biteAttack",
                                         "clubAttack",
                                         "clubHeavyAttack",
                                         "daggerAttack",
                                         "whipAttack",
                                         "tongueAttack",
                                         "thrownAttack",
                                         "clawAttack",
                                         "groundSmashAttack",
                                         "rangedAttackGunHeavy"};
// Positions follow HitType, so hitGeneric at 3 is both a normal choice and the fallback of
// GetHitAudioContainer.
constexpr AudioContainerSoundArray AB::*kHits[] = {&AB::hitMetal,   &AB::hitLeather, &AB::hitChitin,
                                                   &AB::hitGeneric, &AB::hitGore,    &AB::hitWood};
constexpr const char* kHitFields[] = {"hitMetal", "hitLeather", "hitChitin", "hitGeneric", "hitGore", "hitWood"};
// The spellings a faction bank may use for attackType. A new attack type needs an entry at the
// same position here, in kAttacks and in kAttackFields.
constexpr const char* kAttackNames[] = {"LIGHT",
                                        "NORMAL",
                                        "HARD",
                                        "RANGED_BOW",
                                        "RANGED_CROSSBOW",
                                        "RANGED_MAGIC_FIRE",
                                        "RANGED_MAGIC_ICE",
                                        "RANGED_MAGIC_WATER",
                                        "RANGED_MAGIC_NATURE",
                                        "RANGED_MAGIC_DARK",
                                        "RANGED_GUN",
                                        "BITE",
                                        "CLUB",
                                        "CLUB_HEAVY",
                                        "DAGGER",
                                        "WHIP",
                                        "TONGUE",
                                        "THROWN",
                                        "CLAW",
                                        "GROUND_SMASH",
                                        "RANGED_GUN_HEAVY"};
// The spellings for hitType, in the order of kHits; unlike the keys in kHitFields they are upper
// case with an underscore.
constexpr const char* kHitNames[] = {"HIT_METAL", "HIT_LEATHER", "HIT_CHITIN", "HIT_GENERIC", "HIT_GORE", "HIT_WOOD"};

// Fills the listed members, each from the JSON value under the name at the same position. Both
// tables share N, so tables of different length do not compile; two entries swapped in one table
// do compile, and load sounds into the wrong members.
template <typename Bank, std::size_t N>
void ReadArrays(Bank& bank, const engine::Json& json, AudioContainerSoundArray Bank::*const (&fields)[N],
                const char* const (&names)[N], const ClipReader& readClip) {
  for (std::size_t i = 0; i < N; ++i) bank.*fields[i] = AudioContainerSoundArray::FromJson(json[names[i]], readClip);
}

}  // namespace

// Each piece of music is a single container and not an array of clips, so the two are read
// directly, without a table.
Music_SoundBank Music_SoundBank::FromJson(const engine::Json& json, const ClipReader& readClip) {
  Music_SoundBank b;
  b.menu = AudioContainerMusic::FromJson(json["menu"], readClip);
  b.battle = AudioContainerMusic::FromJson(json["battle"], readClip);
  return b;
}

const AudioContainerSoundArray& UICommon_SoundBank::GeUISound(SoundType type) const {
  // Falls back to the confirm sound, the second entry, where the battle sounds fall back to their
  // first.
  return Pick(*this, static_cast<int>(type), kCommon, static_cast<int>(SoundType::buttonConfirm));
}

UICommon_SoundBank UICommon_SoundBank::FromJson(const engine::Json& json, const ClipReader& readClip) {
  static constexpr const char* kNames[] = {"buttonDown", "buttonConfirm", "buttonCancel", "completion"};
  UICommon_SoundBank b;
  ReadArrays(b, json, kCommon, kNames, readClip);
  return b;
}

const AudioContainerSoundArray& UIBattle_SoundBank::GetBattleUISound(SoundTypeBattle type) const {
  // The fallback 0 is playClicked.
  return Pick(*this, static_cast<int>(type), kBattle, 0);
}

UIBattle_SoundBank UIBattle_SoundBank::FromJson(const engine::Json& json, const ClipReader& readClip) {
  UIBattle_SoundBank b;
  ReadArrays(b, json, kBattle, kBattleNames, readClip);
  return b;
}

const AudioContainerSoundArray& Attacks_SoundBank::GetAudioContainer(AttackType attackType) const {
  // The club sound answers only numbers outside the table. A unit without a record does not get
  // here with such a number: its zero record says LIGHT, so it gets lightAttack.
  return Pick(*this, static_cast<int>(attackType), kAttacks, static_cast<int>(AttackType::CLUB));
}

const AudioContainerSoundArray& Attacks_SoundBank::GetHitAudioContainer(HitType hitType) const {
  // Likewise, a hit type of 6 gives hitGeneric, but a unit without a record has type 0 and gets
  // hitMetal.
  return Pick(*this, static_cast<int>(hitType), kHits, static_cast<int>(HitType::HIT_GENERIC));
}

// Attack and hit arrays are read from the same JSON object, so their keys lie side by side and
// must stay distinct.
Attacks_SoundBank Attacks_SoundBank::FromJson(const engine::Json& json, const ClipReader& readClip) {
  Attacks_SoundBank b;
  ReadArrays(b, json, kAttacks, kAttackFields, readClip);
  ReadArrays(b, json, kHits, kHitFields, readClip);
  return b;
}

// Reads one faction's bank: its faction number and a list of unit records. The records keep their
// order in the JSON, which matters because BankContainer keeps the first record it meets for a
// unit type.
FactionSoundBank FactionSoundBank::FromJson(const engine::Json& json, const ClipReader& readClip) {
  FactionSoundBank b;
  // Faction and unit types are read as numbers only; attack and hit types also accept names.
  b.factionType = static_cast<Faction::Type>(json["factionType"].GetInt(0));
  for (const engine::Json& e : json["unitAudioInfos"].Elements()) {
    // An entry that is no object is dropped. Read as a record it would come out with unit type 0
    // and could take the place of that type's real record.
    if (!e.IsObject()) continue;
    UnitAudioInfo info;
    info.type = static_cast<Unit::UnitType>(e["type"].GetInt(0));
    // The default AttackType{} is value 0, LIGHT, and HitType{} below is HIT_METAL, the same
    // values a unit without a record gets.
    info.attackType = EnumFromJson(e["attackType"], kAttackNames, Attacks_SoundBank::AttackType{});
    info.hitType = EnumFromJson(e["hitType"], kHitNames, Attacks_SoundBank::HitType{});
    info.attackDelay = e["attackDelay"].GetFloat(0);
    info.announce = AudioContainerSound::FromJson(e["announce"], readClip);
    // Moving is fine here because info is created anew for each entry.
    b.unitAudioInfos.push_back(std::move(info));
  }
  return b;
}

// The effect sounds are nested one level deeper than in the other banks, in the groups "impacts"
// and "shields", and each is a single container. A new effect needs its own line here, since no
// table drives this bank.
VFX_SoundBank VFX_SoundBank::FromJson(const engine::Json& json, const ClipReader& readClip) {
  VFX_SoundBank b;
  const engine::Json impacts = json["impacts"];
  b.impacts.fireballHit01 = AudioContainerSound::FromJson(impacts["fireballHit01"], readClip);
  b.impacts.fireballHit02 = AudioContainerSound::FromJson(impacts["fireballHit02"], readClip);
  b.impacts.meteorBangBang = AudioContainerSound::FromJson(impacts["meteorBangBang"], readClip);
  const engine::Json shields = json["shields"];
  b.shields.holyShield = AudioContainerSound::FromJson(shields["holyShield"], readClip);
  b.shields.holyShieldBreak = AudioContainerSound::FromJson(shields["holyShieldBreak"], readClip);
  b.shields.holyShieldHit = AudioContainerSound::FromJson(shields["holyShieldHit"], readClip);
  return b;
}

}  // namespace Skarnvald
