/*
 * Turns the JSON event objects of a round into typed tick events. AppendTickEventsFromToken is the
 * main path: EventFields reads the object in one walk, GetTypeFromString chooses the type, and a
 * switch fills the matching payload. Unit events go to the caller's list, while spell targets and
 * board effects go to the BattleInfo, so one object can feed both. An ultimate start with a
 * casting time gives two unit events, and an object without a type gives none but may still leave
 * side results. DebugString prints an event for tests and logs.
 */
#include "battle/tick_event.h"

#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include <fmt/format.h>

#include "battle/battle_info.h"
#include "battle/tick_event_arena.h"

namespace Skarnvald {

namespace {

using EventType = TickEvent::EventType;

// The events made in this file come from here, so how they are allocated is decided in one place.
std::shared_ptr<TickEvent> NewTickEvent() { return TickEventArena::New(); }

// The tick time of an ultimate start moved by its casting time, kept inside the int
// range whatever the server sends.
int MovedTickTime(int tickTime, float castingTime) {
  // Casting times are in seconds and ticks in milliseconds: 1.5 at tick 300 gives a shift of 1500
  // and a result of 1800.
  const float ms = castingTime * 1000.0f;
  long long shift = 0;
  if (std::isfinite(ms)) {
    // Converting a float beyond the int range is undefined, so the bound is tested before the
    // cast. INT_MAX as a float rounds up to 2147483648, and a float below that fits.
    if (ms >= static_cast<float>(INT_MAX)) {
      shift = INT_MAX;
    } else if (ms > 0) {
      shift = static_cast<long long>(static_cast<int>(ms));
    }
  } else if (ms > 0) {
    shift = INT_MAX;
  }
  // Added in 64 bits, where two int-sized values cannot overflow. The shift is not negative, so
  // only the upper limit needs a check.
  const long long moved = static_cast<long long>(tickTime) + shift;
  return moved > INT_MAX ? INT_MAX : static_cast<int>(moved);
}

// CreateHitEffectTickEvent for a hit's damage type, with the effect type of each
// damage type's effect name looked up once.
std::shared_ptr<TickEvent> HitEffectTickEvent(Skarnvald::Damage::Type type, int tickTime, const std::string& unitID) {
  constexpr int kTypes = 11;
  // Built on the first call and shared afterwards, so later hits need no lookup by name. A
  // function-local static is initialised once even with several threads.
  static const std::array<AddressConfig::EffectType, kTypes> kEffectTypes = [] {
    std::array<AddressConfig::EffectType, kTypes> table{};
    for (int i = 0; i < kTypes; ++i) {
      table[static_cast<std::size_t>(i)] = AddressConfig::GetEffectTypeFromString(
          EffectEventInfo::GetEffectNameFromDamageType(static_cast<Skarnvald::Damage::Type>(i)));
    }
    return table;
  }();
  const int index = static_cast<int>(type);
  // A value outside the table would index past its end, so it takes the slower route by name.
  if (index < 0 || index >= kTypes) {
    return TickEvent::CreateHitEffectTickEvent(EffectEventInfo::GetEffectNameFromDamageType(type), 0.0f, tickTime,
                                               unitID);
  }
  auto evt = NewTickEvent();
  evt->UnitID = unitID;
  evt->TickTime = tickTime;
  evt->Type = TickEvent::EventType::EFFECT;
  EffectEventInfo info;
  info.effectType = kEffectTypes[static_cast<std::size_t>(index)];
  evt->Data = info;
  return evt;
}

// A key against a literal with the length known at compile time, so the compare is
// inlined instead of a library call per member.
template <std::size_t N>
bool KeyIs(std::string_view key, const char (&literal)[N]) {
  // N counts the literal's closing zero: "uid" has N = 4 and is compared over 3 characters. The
  // size test comes first so that memcmp does not read past the end of the key.
  return key.size() == N - 1 && std::memcmp(key.data(), literal, N - 1) == 0;
}

// "x" and "y" of a board point (the first of each), in one walk.
bool ReadBoardPoint(const engine::Json& point, engine::Vector3& out) {
  bool seenX = false, seenY = false, hasX = false, hasY = false;
  float x = 0, y = 0;
  point.ForEachMember([&](std::string_view key, const engine::Json& value) {
    if (KeyIs(key, "x")) {
      // The first "x" counts even when it is null: {"x":null,"x":3,"y":1} is not a point.
      if (!seenX) {
        seenX = true;
        hasX = value.NotNull();
        x = value.GetFloat();
      }
    } else if (KeyIs(key, "y")) {
      if (!seenY) {
        seenY = true;
        hasY = value.NotNull();
        y = value.GetFloat();
      }
    }
  });
  // Leaves out untouched on failure, so the caller's earlier value stands.
  if (!hasX || !hasY) return false;
  // The board's y becomes the vector's z, and the vector's y stays 0: {"x":2,"y":5} gives (2, 0,
  // 5).
  out = engine::Vector3(x, 0.0f, y);
  return true;
}

// The numbers of an ultimate's "spell" object, in one walk; the first of each counts.
struct SpellFields {
  // These tell a value of 0 from an absent or null one, so the caller overwrites its defaults only
  // with numbers that were sent.
  bool hasId = false, hasCastingTime = false, hasFireTime = false;
  int id = 0;
  float castingTime = 0, fireTime = 0;
  std::uint32_t seen = 0;

  explicit SpellFields(const engine::Json& spell) {
    spell.ForEachMember([&](std::string_view key, const engine::Json& value) {
      if (KeyIs(key, "id")) {
        // The single = is meant: it stores whether the value is not null and tests it at once.
        // Take runs first, so a repeated key cannot change the flag or the number.
        if (Take(0) && (hasId = value.NotNull())) id = value.GetInt();
      } else if (KeyIs(key, "castingTime")) {
        if (Take(1) && (hasCastingTime = value.NotNull())) castingTime = value.GetFloat();
      } else if (KeyIs(key, "fireTime")) {
        if (Take(2) && (hasFireTime = value.NotNull())) fireTime = value.GetFloat();
      }
    });
  }
  // True only on the first call for a bit, and marks that bit as taken.
  bool Take(int bit) {
    const std::uint32_t mask = 1u << bit;
    if (seen & mask) return false;
    seen |= mask;
    return true;
  }
};

// A fired spell's board target and targets (the first "target" and "targets").
void ReadSpellTargets(const engine::Json& spell, SpellEffectInfo& info) {
  bool seenTarget = false, seenTargets = false;
  spell.ForEachMember([&](std::string_view key, const engine::Json& value) {
    if (KeyIs(key, "target")) {
      if (seenTarget) return;
      seenTarget = true;
      engine::Vector3 point;
      // A target lacking x or y leaves BoardTarget as it was.
      if (ReadBoardPoint(value, point)) info.BoardTarget = point;
    } else if (KeyIs(key, "targets")) {
      if (seenTargets) return;
      seenTargets = true;
      // Null keeps the list already in info, while an empty array goes on and clears it.
      if (!value.NotNull()) return;
      info.BoardTargets.clear();
      info.BoardTargets.reserve(value.size());
      value.ForEachElement([&](const engine::Json& element) {
        engine::Vector3 point;
        // Elements without both coordinates are dropped, so the list can be shorter than the array
        // and its indices need not match.
        if (ReadBoardPoint(element, point)) info.BoardTargets.push_back(point);
      });
    }
  });
}

}  // namespace

// Damage types without a hit effect give an empty name, which callers pass on to the effect
// lookup.
std::string_view EffectEventInfo::GetEffectNameFromDamageType(Skarnvald::Damage::Type type) {
  using DT = Skarnvald::Damage::Type;
  switch (type) {
    case DT::NORMAL: return EFFECT_NAME_HIT_NORMAL;
    case DT::RANGED: return EFFECT_NAME_HIT_RANGED;
    case DT::PIERCING: return EFFECT_NAME_HIT_PIERCING;
    case DT::LIGHTNING: return EFFECT_NAME_HIT_LIGHTNING;
    case DT::FIRE: return EFFECT_NAME_HIT_FIRE;
    case DT::ICE: return EFFECT_NAME_HIT_ICE;
    case DT::ACID: return EFFECT_NAME_HIT_ACID;
    case DT::DRAIN: return EFFECT_NAME_DRAIN;
    default: return {};
  }
}

// Matches exact, case-sensitive names. A new name has to go under the case of its own length, or
// it is not found. ULTIMATE_CAST, EFFECT, ROUND_START and ROUND_END have no name here, so an
// event's "type" cannot select them. Unknown text gives NONE, and the event is still kept by
// AppendTickEventsFromToken.
TickEvent::EventType TickEvent::GetTypeFromString(std::string_view text) {
  // Runs for every event: the length rules out all but a few names.
  switch (text.size()) {
    case 3:
      if (KeyIs(text, "hit")) return EventType::HIT;
      break;
    case 4:
      if (KeyIs(text, "move")) return EventType::MOVE;
      if (KeyIs(text, "mana")) return EventType::MANA;
      if (KeyIs(text, "dead")) return EventType::DEAD;
      if (KeyIs(text, "heal")) return EventType::HEAL;
      if (KeyIs(text, "stun")) return EventType::STUN;
      break;
    case 5:
      if (KeyIs(text, "boost")) return EventType::BOOST;
      break;
    case 6:
      if (KeyIs(text, "attack")) return EventType::ATTACK;
      break;
    case 9:
      if (KeyIs(text, "unit_tile")) return EventType::MOVE_INSTANT;
      break;
    case 12:
      if (KeyIs(text, "invisibility")) return EventType::INVISIBILITY;
      break;
    case 13:
      if (KeyIs(text, "ultimate_fire")) return EventType::ULTIMATE_FIRE;
      break;
    case 14:
      if (KeyIs(text, "ultimate_start")) return EventType::ULTIMATE_START;
      break;
    default: break;
  }
  return EventType::NONE;
}

// These names are part of DebugString and so of the golden files. There is no default case, which
// lets a compiler warn about an enumerator that is not listed; "?" is left for values outside the
// enum.
const char* TickEvent::EventTypeName(EventType type) {
  switch (type) {
    case EventType::NONE: return "NONE";
    case EventType::MOVE: return "MOVE";
    case EventType::MOVE_INSTANT: return "MOVE_INSTANT";
    case EventType::ATTACK: return "ATTACK";
    case EventType::STUN: return "STUN";
    case EventType::ULTIMATE_CAST: return "ULTIMATE_CAST";
    case EventType::ULTIMATE_START: return "ULTIMATE_START";
    case EventType::ULTIMATE_FIRE: return "ULTIMATE_FIRE";
    case EventType::DEAD: return "DEAD";
    case EventType::HIT: return "HIT";
    case EventType::HEAL: return "HEAL";
    case EventType::MANA: return "MANA";
    case EventType::BOOST: return "BOOST";
    case EventType::EFFECT: return "EFFECT";
    case EventType::INVISIBILITY: return "INVISIBILITY";
    case EventType::ROUND_START: return "ROUND_START";
    case EventType::ROUND_END: return "ROUND_END";
  }
  return "?";
}

// A "tile" object supplies the coordinates and marks the move as instant; without one they come
// from the event itself. For {"type":"move","tile":{"x":1,"y":2}} the destination is (1, 0, 2) and
// IsInstant is true.
MoveEventInfo TickEvent::CreateMoveEventInfo(const engine::Json& eventData) {
  MoveEventInfo info;
  engine::Json tile = eventData["tile"];
  const engine::Json& source = tile.NotNull() ? tile : eventData;
  info.IsInstant = tile.NotNull();
  // Read as whole tiles, with 0 for a missing coordinate.
  const int x = source["x"].GetInt(0);
  const int y = source["y"].GetInt(0);
  info.Destination = engine::Vector3(static_cast<float>(x), 0.0f, static_cast<float>(y));
  return info;
}

// Looks the effect up by name on each call. Hits with a damage type inside the table go through
// HitEffectTickEvent, which avoids that.
std::shared_ptr<TickEvent> TickEvent::CreateHitEffectTickEvent(std::string_view effectName, float duration,
                                                               int tickTime, std::string unitID) {
  auto evt = NewTickEvent();
  evt->UnitID = std::move(unitID);
  evt->TickTime = tickTime;
  evt->Type = EventType::EFFECT;
  EffectEventInfo info;
  info.effectType = AddressConfig::GetEffectTypeFromString(effectName);
  info.Duration = duration;
  evt->Data = info;
  return evt;
}

// Records the event's unit and tick under the spell id; the event itself is not changed.
void TickEvent::ParseSpellID(const TickEvent& evt, BattleInfo& battleInfo, int spellID) {
  battleInfo.AddSpellTarget(spellID, evt.UnitID, evt.TickTime);
}

namespace {

// The keys of one event object, read in a single walk over its members (this runs
// for every event of a round). The first occurrence of a key counts. A null value
// reads as the default, which for payload fields is the same as an absent key; only
// the keys whose presence decides something are tested for null.
struct EventFields {
  // The values are bit positions in seen and present, so there can be at most 32 of them. Their
  // order carries no other meaning.
  enum Field : int {
    kX,
    kY,
    kBy,
    kUid,
    kType,
    kHeal,
    kTile,
    kArmor,
    kSpell,
    kDamage,
    kHealth,
    kTarget,
    kAmount,
    kEffect,
    kSpellId,
    kIsRanged,
    kDamageType,
    kAttackSpeed,
    kProjectileSpeed,
    kLevel,
    kTargets,
    kEffectId,
    kDuration,
  };

  // Set up for every event, so only the masks are: a field is read only once its
  // key was taken, and an absent key reads as the default.
  std::uint32_t seen = 0;                // keys taken (the first of each counts)
  std::uint32_t present = 0;             // taken with a value that is not null
  // Allocated only when an id is not a string, so the usual event needs no extra allocation.
  std::unique_ptr<std::string[]> texts;  // uid, target, by when the server sent no string

  // Only for the keys in kTested.
  bool Has(Field field) const { return (present >> field) & 1u; }
  // The member comes in by reference and is read only after its bit is tested; the number members
  // have no initial value, so passing them by value would already read them.
  std::string_view Text(Field field, const std::string_view& value) const {
    return (seen >> field) & 1u ? value : std::string_view();
  }
  template <typename T>
  T Number(Field field, const T& value) const {
    return (seen >> field) & 1u ? value : T{};
  }

  std::string_view Uid() const { return Text(kUid, uid); }
  std::string_view Target() const { return Text(kTarget, target); }
  std::string_view By() const { return Text(kBy, by); }
  std::string_view Type() const { return Text(kType, type); }
  std::string_view DamageType() const { return Text(kDamageType, damageType); }
  std::string_view Effect() const { return Text(kEffect, effect); }
  // The "spell" object (missing when absent or null).
  const engine::Json& Spell() const { return spell; }
  int X() const { return Number(kX, x); }
  int Y() const { return Number(kY, y); }
  int SpellId() const { return Number(kSpellId, spellId); }
  int Damage() const { return Number(kDamage, damage); }
  int Health() const { return Number(kHealth, health); }
  int Armor() const { return Number(kArmor, armor); }
  int Heal() const { return Number(kHeal, heal); }
  int Amount() const { return Number(kAmount, amount); }
  float AttackSpeed() const { return Number(kAttackSpeed, attackSpeed); }
  float ProjectileSpeed() const { return Number(kProjectileSpeed, projectileSpeed); }
  bool IsRanged() const { return Number(kIsRanged, isRanged); }
  int Level() const { return Number(kLevel, level); }
  int Targets() const { return Number(kTargets, targets); }
  int EffectId() const { return Number(kEffectId, effectId); }
  float Duration() const { return Number(kDuration, duration); }

  // Call it once on a fresh object, as the bits are not cleared. The text views point into
  // eventData, which must outlive this object. Keys are sorted by length first, so a new key
  // belongs under the case of its own size.
  [[gnu::flatten]] void Read(const engine::Json& eventData) {
    eventData.ForEachMember([this](std::string_view key, const engine::Json& v) {
      switch (key.size()) {
        case 1:
          if (KeyIs(key, "x") && Take(kX, v))
            x = v.GetInt();
          else if (KeyIs(key, "y") && Take(kY, v))
            y = v.GetInt();
          break;
        case 2:
          // The last argument is the slot in texts: 0 for uid, 1 for target, 2 for by. Sharing a
          // slot would let one id overwrite another.
          if (KeyIs(key, "by") && Take(kBy, v)) ReadId(v, by, 2);
          break;
        case 3:
          if (KeyIs(key, "uid") && Take(kUid, v)) ReadId(v, uid, 0);
          break;
        case 4:
          if (KeyIs(key, "type") && Take(kType, v))
            type = v.GetStringView();
          else if (KeyIs(key, "heal") && Take(kHeal, v))
            heal = v.GetInt();
          else if (KeyIs(key, "tile"))
            Take(kTile, v);
          break;
        case 5:
          if (KeyIs(key, "armor") && Take(kArmor, v))
            armor = v.GetInt();
          else if (KeyIs(key, "level") && Take(kLevel, v))
            level = v.GetInt();
          else if (KeyIs(key, "spell") && Take(kSpell, v) && Has(kSpell))
            spell = v;
          break;
        case 6:
          if (KeyIs(key, "damage") && Take(kDamage, v))
            damage = v.GetInt();
          else if (KeyIs(key, "health") && Take(kHealth, v))
            health = v.GetInt();
          else if (KeyIs(key, "target") && Take(kTarget, v))
            ReadId(v, target, 1);
          else if (KeyIs(key, "amount") && Take(kAmount, v))
            amount = v.GetInt();
          else if (KeyIs(key, "effect") && Take(kEffect, v))
            effect = v.GetStringView();
          break;
        case 7:
          if (KeyIs(key, "spellId") && Take(kSpellId, v))
            spellId = v.GetInt();
          else if (KeyIs(key, "targets") && Take(kTargets, v))
            targets = v.GetInt();
          break;
        case 8:
          if (KeyIs(key, "isRanged") && Take(kIsRanged, v))
            isRanged = v.GetBool();
          else if (KeyIs(key, "effectId") && Take(kEffectId, v))
            effectId = v.GetInt();
          else if (KeyIs(key, "duration") && Take(kDuration, v))
            duration = v.GetFloat();
          break;
        case 10:
          if (KeyIs(key, "damageType") && Take(kDamageType, v)) damageType = v.GetStringView();
          break;
        case 11:
          if (KeyIs(key, "attackSpeed") && Take(kAttackSpeed, v)) attackSpeed = v.GetFloat();
          break;
        case 15:
          if (KeyIs(key, "projectileSpeed") && Take(kProjectileSpeed, v)) projectileSpeed = v.GetFloat();
          break;
        default: break;
      }
    });
  }

 private:
  // Ids point into the document while they are strings there (the usual case).
  std::string_view uid, target, by, type, damageType, effect;
  int x, y, spellId, damage, health, armor, heal, amount, level, targets, effectId;
  float attackSpeed, projectileSpeed, duration;
  bool isRanged;
  engine::Json spell;

  // The keys whose presence decides something; only theirs are tested for null.
  static constexpr std::uint32_t kTested =
      (1u << kSpellId) | (1u << kEffect) | (1u << kType) | (1u << kTile) | (1u << kSpell) | (1u << kDamageType);

  // The first occurrence is taken even if null, and later ones are refused.
  // {"type":null,"type":"hit"} therefore counts as having no type and gives no unit event.
  bool Take(Field field, const engine::Json& v) {
    const std::uint32_t mask = 1u << field;
    if (seen & mask) return false;
    seen |= mask;
    // A key whose presence is to be asked with Has must be in kTested, otherwise its bit stays 0
    // here.
    if ((kTested & mask) && v.NotNull()) present |= mask;
    return true;
  }

  void ReadId(const engine::Json& v, std::string_view& view, int text) {
    view = v.GetStringView();
    // An empty string that really is a string needs no copy. For other values the text from
    // GetString is stored so that the view has something lasting to point at.
    if (view.empty() && !v.IsString()) {
      // Allocated at full size once, because growing it later would break the views into slots
      // already filled.
      if (!texts) texts = std::make_unique<std::string[]>(3);
      texts[text] = v.GetString();
      view = texts[text];
    }
  }
};

// The board effect an event object describes: named by its "effect", or by its
// "type" without one.
std::shared_ptr<TickEvent> EffectTickEvent(const EventFields& f, int tickTime) {
  auto evt = NewTickEvent();
  evt->TickTime = tickTime;
  evt->Type = EventType::EFFECT;
  evt->UnitID = f.Uid();
  auto& info = evt->Data.emplace<EffectEventInfo>();
  // The fallback to the type is what an invisibility event without an "effect" relies on: its
  // effect is looked up as "invisibility".
  info.effectType = AddressConfig::GetEffectTypeFromString(f.Has(EventFields::kEffect) ? f.Effect() : f.Type());
  info.EffectID = f.EffectId();
  info.Duration = f.Duration();
  info.Level = f.Level();
  info.TargetCount = f.Targets();
  return evt;
}

}  // namespace

// Only builds the event. Unlike AppendTickEventsFromToken it does not add it to a BattleInfo, so
// that is left to the caller.
std::shared_ptr<TickEvent> TickEvent::ParseEffectTickEvent(const engine::Json& eventData, int tickTime) {
  EventFields f;
  f.Read(eventData);
  return EffectTickEvent(f, tickTime);
}

// Convenience form that returns a new list; side results still go to battleInfo.
TickEventList TickEvent::TickEventsFromToken(int tickTime, const engine::Json& eventData, BattleInfo& battleInfo) {
  TickEventList result;
  AppendTickEventsFromToken(tickTime, eventData, battleInfo, result);
  return result;
}

void TickEvent::AppendTickEventsFromToken(int tickTime, const engine::Json& eventData, BattleInfo& battleInfo,
                                          TickEventList& result) {
  EventFields f;
  f.Read(eventData);

  // Both side results are recorded before the type is checked, so an object carrying only a
  // "spellId" or an "effect" still counts.
  if (f.Has(EventFields::kSpellId)) battleInfo.AddSpellTarget(f.SpellId(), f.Uid(), tickTime);
  if (f.Has(EventFields::kEffect)) battleInfo.AddEffectTickEvent(EffectTickEvent(f, tickTime));
  if (!f.Has(EventFields::kType)) return;

  auto evt = NewTickEvent();
  evt->TickTime = tickTime;
  evt->UnitID = f.Uid();
  // An unknown type becomes NONE and the event is still appended, without a payload. DEAD and STUN
  // also carry only unit and tick.
  evt->Type = GetTypeFromString(f.Type());

  switch (evt->Type) {
    case EventType::MOVE:
    case EventType::MOVE_INSTANT: {
      MoveEventInfo info;
      if (f.Has(EventFields::kTile)) {
        // Goes back to the JSON object, because EventFields notes only that a tile is there and
        // not its coordinates.
        info = CreateMoveEventInfo(eventData);
      } else {
        info.Destination = engine::Vector3(static_cast<float>(f.X()), 0.0f, static_cast<float>(f.Y()));
      }
      evt->Data = info;
      break;
    }
    case EventType::ATTACK: {
      auto& info = evt->Data.emplace<AttackEventInfo>();
      info.TargetID = f.Target();
      info.AttackSpeed = f.AttackSpeed();
      info.ProjectileSpeed = f.ProjectileSpeed();
      info.IsRanged = f.IsRanged();
      break;
    }
    case EventType::ULTIMATE_START: {
      UltimateStartEventInfo info;
      if (f.Has(EventFields::kSpell)) {
        const SpellFields spell(f.Spell());
        // Without an id the spell info keeps its default, and the times below are still used.
        if (spell.hasId) info.SpellInfo = battleInfo.GetSpellEffectInfo(spell.id);
        if (spell.hasCastingTime) info.CastingTime = spell.castingTime;
        if (spell.hasFireTime) info.FiringTime = spell.fireTime;
      }
      // Splits the ultimate in two. With castingTime 1.5 at tick 300, the cast is appended at 300
      // and the start follows at 1800. A later object at tick 600 is appended after that, so the
      // list is not necessarily sorted by time.
      if (info.CastingTime > 0) {
        auto cast = NewTickEvent();
        cast->UnitID = evt->UnitID;
        cast->TickTime = tickTime;
        cast->Type = EventType::ULTIMATE_CAST;
        // Copies the spell info, since info is still needed for the start event and is moved into
        // it below.
        cast->Data = UltimateCastEventInfo{info.SpellInfo, info.CastingTime};
        result.push_back(std::move(cast));
        evt->TickTime = MovedTickTime(tickTime, info.CastingTime);
      }
      evt->Data = std::move(info);
      break;
    }
    case EventType::ULTIMATE_FIRE: {
      UltimateFireEventInfo info;
      if (f.Has(EventFields::kSpell)) {
        const SpellFields spell(f.Spell());
        if (spell.hasId) info.SpellInfo = battleInfo.GetSpellEffectInfo(spell.id);
        // The targets are written into the spell info obtained from battleInfo, so without an id
        // or a known spell there is nowhere to put them and they are skipped.
        if (info.SpellInfo) ReadSpellTargets(f.Spell(), *info.SpellInfo);
      }
      evt->Data = std::move(info);
      break;
    }
    case EventType::BOOST: {
      BoostEventInfo info;
      info.Damage = f.Damage();
      info.Health = f.Health();
      info.Armor = f.Armor();
      evt->Data = info;
      break;
    }
    case EventType::HIT: {
      auto& info = evt->Data.emplace<HitEventInfo>();
      info.AttackerID = f.By();
      info.Damage = f.Damage();
      // A hit that names its damage type also leaves a board effect for the same unit and tick.
      // The effect goes to battleInfo and the hit itself to result; without the key there is no
      // effect and DamageType keeps its default.
      if (f.Has(EventFields::kDamageType)) {
        info.DamageType = Skarnvald::Damage::GetTypeFromString(f.DamageType());
        battleInfo.AddEffectTickEvent(HitEffectTickEvent(info.DamageType, tickTime, evt->UnitID));
      }
      info.Health = f.Health();
      info.Armor = f.Armor();
      break;
    }
    case EventType::HEAL: {
      HealEventInfo info;
      info.Health = f.Health();
      info.Heal = f.Heal();
      evt->Data = info;
      break;
    }
    case EventType::MANA: {
      ManaEventInfo info;
      info.Amount = f.Amount();
      evt->Data = info;
      break;
    }
    // The unit's own event gets no payload; the effect details go to battleInfo.
    case EventType::INVISIBILITY: battleInfo.AddEffectTickEvent(EffectTickEvent(f, tickTime)); break;
    default: break;
  }
  // Comes last, so a cast event pushed in the switch stands before its start event.
  result.push_back(std::move(evt));
}

// One line per event, such as "300 MANA uid=a1 amount=10". The golden round files hold this text,
// so a changed label, order or number format means rewriting them.
std::string TickEvent::DebugString() const {
  std::string out = fmt::format("{} {}", TickTime, EventTypeName(Type));
  if (!UnitID.empty()) out += fmt::format(" uid={}", UnitID);
  // Prints the spell's id, or "none" when no spell info was attached.
  auto spell = [](const std::shared_ptr<SpellEffectInfo>& info) {
    return info ? std::to_string(info->SpellID) : std::string("none");
  };
  // The payload decides what is printed, not Type. An event without one, such as DEAD, ends after
  // its unit id.
  if (auto* p = MoveEvent()) {
    out +=
        fmt::format(" dest=({},{},{}) instant={}", p->Destination.x, p->Destination.y, p->Destination.z, p->IsInstant);
  } else if (auto* p = AttackEvent()) {
    out += fmt::format(" target={} attackSpeed={} projectileSpeed={} ranged={}", p->TargetID, p->AttackSpeed,
                       p->ProjectileSpeed, p->IsRanged);
  } else if (auto* p = HitEvent()) {
    // The damage type is printed as its number, so renumbering that enum changes the dumps.
    out += fmt::format(" damage={} damageType={} by={} health={} armor={}", p->Damage, static_cast<int>(p->DamageType),
                       p->AttackerID, p->Health, p->Armor);
  } else if (auto* p = HealEvent()) {
    out += fmt::format(" health={} heal={}", p->Health, p->Heal);
  } else if (auto* p = ManaEvent()) {
    out += fmt::format(" amount={}", p->Amount);
  } else if (auto* p = UltimateCastEvent()) {
    out += fmt::format(" spell={} castingTime={}", spell(p->SpellInfo), p->CastingTime);
  } else if (auto* p = UltimateStartEvent()) {
    out += fmt::format(" spell={} castingTime={} firingTime={}", spell(p->SpellInfo), p->CastingTime, p->FiringTime);
  } else if (auto* p = UltimateFireEvent()) {
    out += fmt::format(" spell={}", spell(p->SpellInfo));
  } else if (auto* p = BoostEvent()) {
    out += fmt::format(" damage={} health={} armor={}", p->Damage, p->Health, p->Armor);
  } else if (auto* p = EffectEvent()) {
    out += fmt::format(" effect={} id={} duration={} level={} targets={}", static_cast<int>(p->effectType), p->EffectID,
                       p->Duration, p->Level, p->TargetCount);
  }
  return out;
}

}  // namespace Skarnvald
