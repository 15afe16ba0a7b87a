/*
 * Maps moments in the game to the sounds that go with them. Each concrete bank is built by its own
 * FromJson and returned by value, so the caller owns it. The two UI banks and the attack bank are
 * then asked through getters that turn an enum value into a reference to a container. A faction
 * bank holds no attack or hit sounds itself: its records carry AttackType and HitType values,
 * which have to be looked up in an Attacks_SoundBank. References obtained from a bank are valid
 * only as long as that bank lives.
 */
#pragma once
// The sound banks: content assets holding sound containers in named fields, read from
// their JSON. A container field that is missing stays empty (plays nothing). A clip
// record names its sound file, relative to the bank (the audio manager's clip reader
// decodes it), or only a length (a silent clip, for tests):
//
//   { "menu": { "clip": { "name": "menu_theme", "file": "sounds/menu_theme.ogg" }, "volume": 0.8,
//               "mixerChannel": "MUSIC" } }
//   { "factionType": 1, "unitAudioInfos": [ { "type": 3, "attackType": "HARD", "hitType": "HIT_WOOD",
//                                            "attackDelay": 0.25 } ] }
#include <vector>

#include "app/media/audio_containers.h"
#include "engine/data/json.h"
#include "game/model/faction.h"
#include "game/model/unit.h"

namespace Skarnvald {

// The virtual destructor lets a bank be destroyed through a SoundBank pointer. The base offers
// nothing else, so code that wants a sound needs the concrete type.
class SoundBank {
 public:
  virtual ~SoundBank() = default;
};

class Music_SoundBank : public SoundBank {
 public:
  AudioContainerMusic menu, battle;
  static Music_SoundBank FromJson(const engine::Json& json, const ClipReader& readClip = {});
};

class UICommon_SoundBank : public SoundBank {
 public:
  // The numbers are explicit because plain integers are cast to this type. Keep them without gaps,
  // or a loop over 0-3 would reach the buttonConfirm fallback without notice.
  enum class SoundType { buttonDown = 0, buttonConfirm = 1, buttonCancel = 2, completion = 3 };
  AudioContainerSoundArray buttonDown, buttonConfirm, buttonCancel, completion;
  // buttonConfirm for any value outside 0-3.
  const AudioContainerSoundArray& GeUISound(SoundType type) const;
  static UICommon_SoundBank FromJson(const engine::Json& json, const ClipReader& readClip = {});
};

class UIBattle_SoundBank : public SoundBank {
 public:
  // A new value needs a container below and a case in GetBattleUISound. Without the case, asking
  // for it yields playClicked instead of an error.
  enum class SoundTypeBattle {
    PLAY_CLICK = 0,
    BATTLE_QUEUE = 1,
    MATCH_FOUND = 2,
    BATTLE_LOADING_CHARACTER_APPEAR = 3,
    SHOP_OPEN = 4,
    SHOP_CLOSE = 5,
    SHOP_LOCK = 6,
    SHOP_POSSIBLE_UPGRADE_UNIT = 7,
    SPEND_MONEY_UNIT = 8,
    SPEND_MONEY_REROLL = 9,
    SPEND_MONEY_ARMY_SIZE = 10,
    DROP_UNIT_ON_BOARD = 11,
    BENCH_UNIT = 12,
    UPGRADE_UNIT = 13,
    SELL_UNIT = 14,
    UNIT_INFOBOX_TOGGLE = 15,
    SYNERGY_ACTIVATION_ACHIEVED = 16,
    FIVE_SECONDS_TO_BATTLE = 17,
    BATTLE_STARTS_NOW = 18,
  };
  // These 19 containers stand in the same order as the enum values 0-18, though the names differ
  // in places: UNIT_INFOBOX_TOGGLE (15) lines up with infoboxToggle.
  AudioContainerSoundArray playClicked, battleQueue, matchFound, battleLoadingCharacterAppear, shopOpen, shopClose,
      shopLock, shopPossibleUpgradeUnit, spendMoneyUnit, spendMoneyReroll, spendMoneyArmySize, dropUnitOnBoard,
      benchUnit, upgradeUnit, sellUnit, infoboxToggle, synergyActivationAcheived, fiveSeondsToBattle, battleStartsNow;
  // playClicked for any value outside 0-18.
  const AudioContainerSoundArray& GetBattleUISound(SoundTypeBattle type) const;
  static UIBattle_SoundBank FromJson(const engine::Json& json, const ClipReader& readClip = {});
};

class Attacks_SoundBank : public SoundBank {
 public:
  enum class AttackType {
    LIGHT = 0,
    NORMAL = 1,
    HARD = 2,
    RANGED_BOW = 3,
    RANGED_CROSSBOW = 4,
    RANGED_MAGIC_FIRE = 5,
    RANGED_MAGIC_ICE = 6,
    RANGED_MAGIC_WATER = 7,
    RANGED_MAGIC_NATURE = 8,
    RANGED_MAGIC_DARK = 9,
    RANGED_GUN = 10,
    BITE = 11,
    CLUB = 12,
    CLUB_HEAVY = 13,
    DAGGER = 14,
    WHIP = 15,
    TONGUE = 16,
    THROWN = 17,
    CLAW = 18,
    GROUND_SMASH = 19,
    RANGED_GUN_HEAVY = 20,
  };
  enum class HitType { HIT_METAL = 0, HIT_LEATHER = 1, HIT_CHITIN = 2, HIT_GENERIC = 3, HIT_GORE = 4, HIT_WOOD = 5 };

  // One container for each AttackType, in enum order: HARD (2) is third, like heavyAttack.
  AudioContainerSoundArray lightAttack, normalAttack, heavyAttack, rangedAttackBow, rangedAttackCrossbow,
      rangedAttackMagicFire, rangedAttackMagicIce, rangedAttackMagicWater, rangedAttackMagicNature,
      rangedAttackMagicDark, rangedAttackGun, biteAttack, clubAttack, clubHeavyAttack, daggerAttack, whipAttack,
      tongueAttack, thrownAttack, clawAttack, groundSmashAttack, rangedAttackGunHeavy;
  AudioContainerSoundArray hitMetal, hitLeather, hitChitin, hitGeneric, hitGore, hitWood;

  // clubAttack for any value outside 0-20.
  const AudioContainerSoundArray& GetAudioContainer(AttackType attackType) const;
  // hitGeneric for any value outside 0-5.
  const AudioContainerSoundArray& GetHitAudioContainer(HitType hitType) const;
  static Attacks_SoundBank FromJson(const engine::Json& json, const ClipReader& readClip = {});
};

class FactionSoundBank : public SoundBank {
 public:
  // A record that is not filled in has type NONE but the ordinary values LIGHT and HIT_METAL, so
  // only the type shows that it describes no unit.
  struct UnitAudioInfo {
    Unit::UnitType type = Unit::UnitType::NONE;
    Attacks_SoundBank::AttackType attackType = Attacks_SoundBank::AttackType::LIGHT;
    Attacks_SoundBank::HitType hitType = Attacks_SoundBank::HitType::HIT_METAL;
    float attackDelay = 0;
    // The only sound stored in the record itself; attack and hit are references by enum value.
    AudioContainerSound announce;
  };
  // Has to agree with the key under which the bank is stored in allFactionSoundBanks.
  Faction::Type factionType = Faction::Type::NONE;
  std::vector<UnitAudioInfo> unitAudioInfos;
  static FactionSoundBank FromJson(const engine::Json& json, const ClipReader& readClip = {});
};

// Effects are reached by field name rather than by enum, so there is no fallback sound here.
class VFX_SoundBank : public SoundBank {
 public:
  struct ImpactSounds {
    AudioContainerSound fireballHit01, fireballHit02, meteorBangBang;
  };
  struct ShieldSounds {
    AudioContainerSound holyShield, holyShieldBreak, holyShieldHit;
  };
  ImpactSounds impacts;
  ShieldSounds shields;
  // Returns a reference to the group, which avoids copying its three containers.
  const ImpactSounds& Impacts() const { return impacts; }
  const ShieldSounds& Shields() const { return shields; }
  static VFX_SoundBank FromJson(const engine::Json& json, const ClipReader& readClip = {});
};

}  // namespace Skarnvald
