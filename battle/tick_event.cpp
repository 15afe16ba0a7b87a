#include "battle/tick_event.h"

#include <climits>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "battle/battle_info.h"

namespace Skarnvald {

namespace {

using EventType = TickEvent::EventType;

struct TypeName {
  std::string_view text;
  EventType type;
};

constexpr TypeName kTypeNames[] = {
    {"move", EventType::MOVE},     {"unit_tile", EventType::MOVE_INSTANT},
    {"attack", EventType::ATTACK}, {"stun", EventType::STUN},
    {"hit", EventType::HIT},       {"heal", EventType::HEAL},
    {"mana", EventType::MANA},     {"boost", EventType::BOOST},
    {"dead", EventType::DEAD},     {"ultimate_start", EventType::ULTIMATE_START},
    {"ultimate_fire", EventType::ULTIMATE_FIRE}, {"invisibility", EventType::INVISIBILITY},
};

// The tick time of an ultimate start moved by its casting time, kept inside the int
// range whatever the server sends.
int MovedTickTime(int tickTime, float castingTime) {
  const float ms = castingTime * 1000.0f;
  long long shift = 0;
  if (std::isfinite(ms)) {
    if (ms >= static_cast<float>(INT_MAX)) {
      shift = INT_MAX;
    } else if (ms > 0) {
      shift = static_cast<long long>(static_cast<int>(ms));
    }
  } else if (ms > 0) {
    shift = INT_MAX;
  }
  const long long moved = static_cast<long long>(tickTime) + shift;
  return moved > INT_MAX ? INT_MAX : static_cast<int>(moved);
}

bool ReadBoardPoint(const engine::Json& point, engine::Vector3& out) {
  engine::Json x = point["x"];
  engine::Json y = point["y"];
  if (!x.NotNull() || !y.NotNull()) return false;
  out = engine::Vector3(x.GetFloat(), 0.0f, y.GetFloat());
  return true;
}

}  // namespace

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

TickEvent::EventType TickEvent::GetTypeFromString(std::string_view text) {
  for (const auto& entry : kTypeNames) {
    if (entry.text == text) return entry.type;
  }
  return EventType::NONE;
}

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

MoveEventInfo TickEvent::CreateMoveEventInfo(const engine::Json& eventData) {
  MoveEventInfo info;
  engine::Json tile = eventData["tile"];
  const engine::Json& source = tile.NotNull() ? tile : eventData;
  info.IsInstant = tile.NotNull();
  const int x = source["x"].GetInt(0);
  const int y = source["y"].GetInt(0);
  info.Destination = engine::Vector3(static_cast<float>(x), 0.0f, static_cast<float>(y));
  return info;
}

std::shared_ptr<TickEvent> TickEvent::ParseEffectTickEvent(const engine::Json& eventData, int tickTime) {
  auto evt = std::make_shared<TickEvent>();
  evt->TickTime = tickTime;
  evt->Type = EventType::EFFECT;
  EffectEventInfo info;
  engine::Json effect = eventData["effect"];
  info.effectType = AddressConfig::GetEffectTypeFromString(effect.NotNull() ? effect.GetStringView()
                                                                             : eventData["type"].GetStringView());
  if (auto uid = eventData["uid"]; uid.NotNull()) evt->UnitID = uid.GetString();
  if (auto v = eventData["effectId"]; v.NotNull()) info.EffectID = v.GetInt();
  if (auto v = eventData["duration"]; v.NotNull()) info.Duration = v.GetFloat();
  if (auto v = eventData["level"]; v.NotNull()) info.Level = v.GetInt();
  if (auto v = eventData["targets"]; v.NotNull()) info.TargetCount = v.GetInt();
  evt->Data = info;
  return evt;
}

std::shared_ptr<TickEvent> TickEvent::CreateHitEffectTickEvent(std::string_view effectName, float duration,
                                                               int tickTime, std::string unitID) {
  auto evt = std::make_shared<TickEvent>();
  evt->UnitID = std::move(unitID);
  evt->TickTime = tickTime;
  evt->Type = EventType::EFFECT;
  EffectEventInfo info;
  info.effectType = AddressConfig::GetEffectTypeFromString(effectName);
  info.Duration = duration;
  evt->Data = info;
  return evt;
}

void TickEvent::ParseSpellID(const TickEvent& evt, BattleInfo& battleInfo, int spellID) {
  if (!battleInfo.SpellTargets) battleInfo.SpellTargets.emplace();
  auto& targets = (*battleInfo.SpellTargets)[spellID];
  for (const auto& target : targets) {
    if (target && target->SpellHitTickTime == evt.TickTime && target->UnitID == evt.UnitID) return;
  }
  targets.push_back(std::make_shared<SpellEffectInfo::Target>(evt.UnitID, evt.TickTime));
}

TickEventList TickEvent::TickEventsFromToken(int tickTime, const engine::Json& eventData, BattleInfo& battleInfo) {
  TickEventList result;
  auto evt = std::make_shared<TickEvent>();
  evt->TickTime = tickTime;

  if (auto uid = eventData["uid"]; uid.NotNull()) evt->UnitID = uid.GetString();
  if (auto spellId = eventData["spellId"]; spellId.NotNull()) ParseSpellID(*evt, battleInfo, spellId.GetInt());
  if (eventData["effect"].NotNull()) battleInfo.AddEffectTickEvent(ParseEffectTickEvent(eventData, tickTime));

  engine::Json typeToken = eventData["type"];
  if (!typeToken.NotNull()) return result;
  evt->Type = GetTypeFromString(typeToken.GetStringView());

  switch (evt->Type) {
    case EventType::MOVE:
    case EventType::MOVE_INSTANT:
      evt->Data = CreateMoveEventInfo(eventData);
      break;
    case EventType::ATTACK: {
      AttackEventInfo info;
      if (auto v = eventData["target"]; v.NotNull()) info.TargetID = v.GetString();
      if (auto v = eventData["attackSpeed"]; v.NotNull()) info.AttackSpeed = v.GetFloat();
      if (auto v = eventData["projectileSpeed"]; v.NotNull()) info.ProjectileSpeed = v.GetFloat();
      if (auto v = eventData["isRanged"]; v.NotNull()) info.IsRanged = v.GetBool();
      evt->Data = std::move(info);
      break;
    }
    case EventType::ULTIMATE_START: {
      UltimateStartEventInfo info;
      if (auto spell = eventData["spell"]; spell.NotNull()) {
        if (auto id = spell["id"]; id.NotNull()) info.SpellInfo = battleInfo.GetSpellEffectInfo(id.GetInt());
        if (auto v = spell["castingTime"]; v.NotNull()) info.CastingTime = v.GetFloat();
        if (auto v = spell["fireTime"]; v.NotNull()) info.FiringTime = v.GetFloat();
      }
      if (info.CastingTime > 0) {
        auto cast = std::make_shared<TickEvent>();
        cast->UnitID = evt->UnitID;
        cast->TickTime = tickTime;
        cast->Type = EventType::ULTIMATE_CAST;
        cast->Data = UltimateCastEventInfo{info.SpellInfo, info.CastingTime};
        result.push_back(std::move(cast));
        evt->TickTime = MovedTickTime(tickTime, info.CastingTime);
      }
      evt->Data = std::move(info);
      break;
    }
    case EventType::ULTIMATE_FIRE: {
      UltimateFireEventInfo info;
      if (auto spell = eventData["spell"]; spell.NotNull()) {
        if (auto id = spell["id"]; id.NotNull()) info.SpellInfo = battleInfo.GetSpellEffectInfo(id.GetInt());
        if (info.SpellInfo) {
          engine::Vector3 point;
          if (ReadBoardPoint(spell["target"], point)) info.SpellInfo->BoardTarget = point;
          if (auto targets = spell["targets"]; targets.NotNull()) {
            info.SpellInfo->BoardTargets.clear();
            for (const auto& element : targets.Elements()) {
              if (ReadBoardPoint(element, point)) info.SpellInfo->BoardTargets.push_back(point);
            }
          }
        }
      }
      evt->Data = std::move(info);
      break;
    }
    case EventType::BOOST: {
      BoostEventInfo info;
      if (auto v = eventData["damage"]; v.NotNull()) info.Damage = v.GetInt();
      if (auto v = eventData["health"]; v.NotNull()) info.Health = v.GetInt();
      if (auto v = eventData["armor"]; v.NotNull()) info.Armor = v.GetInt();
      evt->Data = info;
      break;
    }
    case EventType::HIT: {
      HitEventInfo info;
      if (auto v = eventData["by"]; v.NotNull()) info.AttackerID = v.GetString();
      if (auto v = eventData["damage"]; v.NotNull()) info.Damage = v.GetInt();
      if (auto v = eventData["damageType"]; v.NotNull()) {
        info.DamageType = Skarnvald::Damage::GetTypeFromString(v.GetString());
        battleInfo.AddEffectTickEvent(CreateHitEffectTickEvent(
            EffectEventInfo::GetEffectNameFromDamageType(info.DamageType), 0.0f, tickTime, evt->UnitID));
      }
      if (auto v = eventData["health"]; v.NotNull()) info.Health = v.GetInt();
      if (auto v = eventData["armor"]; v.NotNull()) info.Armor = v.GetInt();
      evt->Data = std::move(info);
      break;
    }
    case EventType::HEAL: {
      HealEventInfo info;
      if (auto v = eventData["health"]; v.NotNull()) info.Health = v.GetInt();
      if (auto v = eventData["heal"]; v.NotNull()) info.Heal = v.GetInt();
      evt->Data = info;
      break;
    }
    case EventType::MANA: {
      ManaEventInfo info;
      if (auto v = eventData["amount"]; v.NotNull()) info.Amount = v.GetInt();
      evt->Data = info;
      break;
    }
    case EventType::INVISIBILITY:
      battleInfo.AddEffectTickEvent(ParseEffectTickEvent(eventData, tickTime));
      break;
    default:
      break;
  }
  result.push_back(std::move(evt));
  return result;
}

std::string TickEvent::DebugString() const {
  std::string out = fmt::format("{} {}", TickTime, EventTypeName(Type));
  if (!UnitID.empty()) out += fmt::format(" uid={}", UnitID);
  auto spell = [](const std::shared_ptr<SpellEffectInfo>& info) {
    return info ? std::to_string(info->SpellID) : std::string("none");
  };
  if (auto* p = MoveEvent()) {
    out += fmt::format(" dest=({},{},{}) instant={}", p->Destination.x, p->Destination.y, p->Destination.z,
                       p->IsInstant);
  } else if (auto* p = AttackEvent()) {
    out += fmt::format(" target={} attackSpeed={} projectileSpeed={} ranged={}", p->TargetID, p->AttackSpeed,
                       p->ProjectileSpeed, p->IsRanged);
  } else if (auto* p = HitEvent()) {
    out += fmt::format(" damage={} damageType={} by={} health={} armor={}", p->Damage,
                       static_cast<int>(p->DamageType), p->AttackerID, p->Health, p->Armor);
  } else if (auto* p = HealEvent()) {
    out += fmt::format(" health={} heal={}", p->Health, p->Heal);
  } else if (auto* p = ManaEvent()) {
    out += fmt::format(" amount={}", p->Amount);
  } else if (auto* p = UltimateCastEvent()) {
    out += fmt::format(" spell={} castingTime={}", spell(p->SpellInfo), p->CastingTime);
  } else if (auto* p = UltimateStartEvent()) {
    out += fmt::format(" spell={} castingTime={} firingTime={}", spell(p->SpellInfo), p->CastingTime,
                       p->FiringTime);
  } else if (auto* p = UltimateFireEvent()) {
    out += fmt::format(" spell={}", spell(p->SpellInfo));
  } else if (auto* p = BoostEvent()) {
    out += fmt::format(" damage={} health={} armor={}", p->Damage, p->Health, p->Armor);
  } else if (auto* p = EffectEvent()) {
    out += fmt::format(" effect={} id={} duration={} level={} targets={}", static_cast<int>(p->effectType),
                       p->EffectID, p->Duration, p->Level, p->TargetCount);
  }
  return out;
}

}  // namespace Skarnvald
