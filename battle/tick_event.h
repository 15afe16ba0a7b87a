#pragma once
// One timed event of one unit in a fight, read from the "ticks" of a battle report.
// A unit's list, the match state's effect list and the round frame events share the
// same event objects.
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/math.h"
#include "engine/data/json.h"
#include "game/helpers/address_config.h"
#include "game/model/damage.h"
#include "game/model/spell_effect_info.h"

namespace Skarnvald {

class BattleInfo;

struct MoveEventInfo {
  engine::Vector3 Destination;  // (tile x, 0, tile y)
  bool IsInstant = false;
};

struct AttackEventInfo {
  std::string TargetID;
  float AttackSpeed = 0;      // the attack's duration in seconds
  float ProjectileSpeed = 0;  // the projectile's flight time in seconds
  bool IsRanged = false;
};

struct HitEventInfo {
  int Damage = 0;
  Skarnvald::Damage::Type DamageType = Skarnvald::Damage::Type::NONE;
  std::string AttackerID;
  int Health = 0;  // after the hit
  int Armor = 0;   // after the hit
  bool HasAttacker() const { return !AttackerID.empty(); }
};

struct HealEventInfo {
  int Health = 0;  // after the heal
  int Heal = 0;
};

struct ManaEventInfo {
  int Amount = 0;  // mana after the event
};

// SpellInfo stays empty when the event carried no "spell"; readers must check it.
struct UltimateCastEventInfo {
  std::shared_ptr<SpellEffectInfo> SpellInfo;
  float CastingTime = 0;
};

struct UltimateStartEventInfo {
  std::shared_ptr<SpellEffectInfo> SpellInfo;
  float CastingTime = 0;
  float FiringTime = 0;
};

struct UltimateFireEventInfo {
  std::shared_ptr<SpellEffectInfo> SpellInfo;
};

struct BoostEventInfo {
  int Damage = 0;
  int Health = 0;  // after the boost
  int Armor = 0;   // after the boost
};

struct EffectEventInfo {
  static constexpr std::string_view EFFECT_NAME_HIT_NORMAL = "Effect_Hit_Normal";
  static constexpr std::string_view EFFECT_NAME_HIT_RANGED = "Effect_Hit_Ranged";
  static constexpr std::string_view EFFECT_NAME_HIT_PIERCING = "Effect_Hit_Piercing";
  static constexpr std::string_view EFFECT_NAME_HIT_LIGHTNING = "Effect_Hit_Lightning";
  static constexpr std::string_view EFFECT_NAME_HIT_FIRE = "Effect_Hit_Fire";
  static constexpr std::string_view EFFECT_NAME_HIT_ACID = "Effect_Hit_Acid";
  static constexpr std::string_view EFFECT_NAME_HIT_ICE = "Effect_Hit_Ice";
  static constexpr std::string_view EFFECT_NAME_DRAIN = "Effect_Drain";

  AddressConfig::EffectType effectType = AddressConfig::EffectType::NONE;
  int EffectID = 0;
  float Duration = 0;  // seconds
  int Level = 0;
  int TargetCount = 0;

  // Empty for MAGICAL, TOXIC, NONE and anything unknown.
  static std::string_view GetEffectNameFromDamageType(Skarnvald::Damage::Type type);
};

class TickEvent;
using TickEventList = std::vector<std::shared_ptr<TickEvent>>;

class TickEvent {
 public:
  // The values take part in the sort and in the death rules: a death cancels the
  // actions below DEAD at the same moment.
  enum class EventType {
    NONE = 0,
    MOVE = 1,
    MOVE_INSTANT = 2,
    ATTACK = 3,
    STUN = 4,
    ULTIMATE_CAST = 5,
    ULTIMATE_START = 6,
    ULTIMATE_FIRE = 7,
    DEAD = 10,
    HIT = 20,
    HEAL = 21,
    MANA = 22,
    BOOST = 30,
    EFFECT = 200,
    INVISIBILITY = 201,
    ROUND_START = 900,
    ROUND_END = 999,
  };

  using Payload = std::variant<std::monostate, MoveEventInfo, AttackEventInfo, HitEventInfo, HealEventInfo,
                               ManaEventInfo, UltimateCastEventInfo, UltimateStartEventInfo, UltimateFireEventInfo,
                               BoostEventInfo, EffectEventInfo>;

  std::string UnitID;  // empty for the round frame events
  int TickTime = 0;    // milliseconds from the start of the fight
  EventType Type = EventType::NONE;
  // At most one payload, the one that belongs to Type.
  Payload Data;

  float TickTimeInSeconds() const { return static_cast<float>(TickTime) * 0.001f; }

  // The payload of each kind, or null when the event carries another one.
  MoveEventInfo* MoveEvent() { return std::get_if<MoveEventInfo>(&Data); }
  const MoveEventInfo* MoveEvent() const { return std::get_if<MoveEventInfo>(&Data); }
  AttackEventInfo* AttackEvent() { return std::get_if<AttackEventInfo>(&Data); }
  const AttackEventInfo* AttackEvent() const { return std::get_if<AttackEventInfo>(&Data); }
  HitEventInfo* HitEvent() { return std::get_if<HitEventInfo>(&Data); }
  const HitEventInfo* HitEvent() const { return std::get_if<HitEventInfo>(&Data); }
  HealEventInfo* HealEvent() { return std::get_if<HealEventInfo>(&Data); }
  const HealEventInfo* HealEvent() const { return std::get_if<HealEventInfo>(&Data); }
  ManaEventInfo* ManaEvent() { return std::get_if<ManaEventInfo>(&Data); }
  const ManaEventInfo* ManaEvent() const { return std::get_if<ManaEventInfo>(&Data); }
  UltimateCastEventInfo* UltimateCastEvent() { return std::get_if<UltimateCastEventInfo>(&Data); }
  const UltimateCastEventInfo* UltimateCastEvent() const { return std::get_if<UltimateCastEventInfo>(&Data); }
  UltimateStartEventInfo* UltimateStartEvent() { return std::get_if<UltimateStartEventInfo>(&Data); }
  const UltimateStartEventInfo* UltimateStartEvent() const { return std::get_if<UltimateStartEventInfo>(&Data); }
  UltimateFireEventInfo* UltimateFireEvent() { return std::get_if<UltimateFireEventInfo>(&Data); }
  const UltimateFireEventInfo* UltimateFireEvent() const { return std::get_if<UltimateFireEventInfo>(&Data); }
  BoostEventInfo* BoostEvent() { return std::get_if<BoostEventInfo>(&Data); }
  const BoostEventInfo* BoostEvent() const { return std::get_if<BoostEventInfo>(&Data); }
  EffectEventInfo* EffectEvent() { return std::get_if<EffectEventInfo>(&Data); }
  const EffectEventInfo* EffectEvent() const { return std::get_if<EffectEventInfo>(&Data); }

  // Reads one event object at the time of its tick entry. Empty without "type"; two
  // events (cast, then start) for an ultimate start with a positive casting time.
  // Spell targets and effect events go into the match state as a side effect.
  static TickEventList TickEventsFromToken(int tickTime, const engine::Json& eventData, BattleInfo& battleInfo);
  // The same, appending to `out` (which a hot caller reuses).
  static void AppendTickEventsFromToken(int tickTime, const engine::Json& eventData, BattleInfo& battleInfo,
                                        TickEventList& out);
  static void ParseSpellID(const TickEvent& evt, BattleInfo& battleInfo, int spellID);
  static std::shared_ptr<TickEvent> ParseEffectTickEvent(const engine::Json& eventData, int tickTime);
  static EventType GetTypeFromString(std::string_view text);
  static MoveEventInfo CreateMoveEventInfo(const engine::Json& eventData);
  static std::shared_ptr<TickEvent> CreateHitEffectTickEvent(std::string_view effectName, float duration, int tickTime,
                                                             std::string unitID);

  static const char* EventTypeName(EventType type);
  // One line: time, type, unit and payload, for logs and test dumps.
  std::string DebugString() const;
};

}  // namespace Skarnvald
