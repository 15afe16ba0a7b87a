/*
 * Builds units from JSON in two ways. Catalogue reading fills a default unit from the fields it
 * finds; match reading takes a copy of the catalogue record for the type and overwrites it with
 * what the match sends. Both list readers share one element loop, which drops unusable elements
 * and null results. The level set during match reading then decides which entry of the shared
 * per-level tables a unit reports.
 */
#include "game/model/unit.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "game/model/json_token.h"
#include "game/model/unit_catalogue.h"

namespace Skarnvald {
namespace {

// One empty list, built on first use and shared by each default unit, so Classes can be
// dereferenced without a null check and costs no allocation per unit.
const Unit::ClassList& NoClasses() {
  static const Unit::ClassList empty = std::make_shared<const std::vector<Class::Type>>();
  return empty;
}

const Unit::SynergyList& NoSynergies() {
  static const Unit::SynergyList empty = std::make_shared<const std::vector<Synergy::SynergyType>>();
  return empty;
}

// Always three entries; elements past the third are not read, missing ones stay 0.
Unit::PerLevelTable ReadPerLevel(const engine::Json& token) {
  // Value-initialised to zeros. The loop runs over the table's size, not the token's, so [100,
  // null] gives {100, 0, 0}.
  Unit::PerLevel values{};
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = token[i].GetInt();
  return std::make_shared<const Unit::PerLevel>(values);
}

template <typename Reader>
UnitList ReadUnits(const engine::Json& token, Reader read) {
  UnitList units;
  for (const auto& element : token.Elements()) {
    if (!element.IsObject() || !JsonToken::HasValues(element)) continue;
    // A reader may return null to drop its element, as the match reader does for an unknown type;
    // the list therefore holds no null units, and its indexes can differ from the token's.
    if (auto unit = read(element)) units.push_back(std::move(unit));
  }
  return units;
}

}  // namespace

Unit::Unit() : Classes(NoClasses()), ClassSynergies(NoSynergies()) {}

void Unit::SetLevel(int level) {
  // Keeps level_ - 1 within 0 to 2, the index ForLevel uses unchecked: level 4 becomes 3 and reads
  // index 2.
  const int clamped = std::clamp(level, MIN_LEVEL, MAX_LEVEL);
  if (clamped != level) {
    engine::Log::Error("Unit level " + std::to_string(level) + " of unit '" + BattleID + "' (type " +
                       std::to_string(TypeID) + ") is outside 1-3; using " + std::to_string(clamped) + ".");
  }
  level_ = clamped;
}

UnitList Unit::UnitsFromToken(const engine::Json& token) { return ReadUnits(token, &Unit::UnitFromToken); }

std::shared_ptr<Unit> Unit::UnitFromToken(const engine::Json& token) {
  auto unit = std::make_shared<Unit>();
  if (auto v = token["id"]; v.NotNull()) {
    unit->TypeID = v.GetInt();
    // The cast accepts undeclared numbers too: 6 stays in Type as 6, and GetTypeName then gives an
    // empty name.
    unit->Type = static_cast<UnitType>(unit->TypeID);
  }
  if (auto v = token["name"]; v.NotNull()) unit->Name = v.GetString();
  if (auto v = token["alliance"]; v.NotNull()) unit->Alliance = Alliance::GetTypeFromString(v.GetStringView());
  if (auto v = token["faction"]; v.NotNull()) unit->Faction = Faction::GetTypeFromString(v.GetStringView());
  // Filled first and then frozen behind a pointer to const, since clones share the list. An
  // unrecognised text still adds an element, so the length matches the server's.
  if (auto v = token["classes"]; v.NotNull()) {
    std::vector<Class::Type> classes;
    for (const auto& element : v.Elements()) classes.push_back(Class::GetTypeFromString(element.GetStringView()));
    unit->Classes = std::make_shared<const std::vector<Class::Type>>(std::move(classes));
  }
  if (auto v = token["cost"]; v.NotNull()) unit->Cost = v.GetInt();
  if (auto v = token["health"]; v.NotNull()) {
    unit->Health = ReadPerLevel(v);
    // The new unit is still at level 1, so this takes the first entry: 500 from {500, 900, 1620}.
    unit->HealthCurrent = unit->HealthMax();
  }
  if (auto v = token["armor"]; v.NotNull()) unit->Armor = ReadPerLevel(v);
  if (auto v = token["attackSpeed"]; v.NotNull()) unit->AttackSpeed = v.GetFloat();
  if (auto v = token["attackAnimApex"]; v.NotNull()) unit->AttackAnimationApex = v.GetFloat();
  if (auto v = token["attackRange"]; v.NotNull()) unit->AttackRange = v.GetInt();
  if (auto v = token["attackDamage"]; v.NotNull()) unit->AttackDamage = ReadPerLevel(v);
  if (auto v = token["movementSpeed"]; v.NotNull()) unit->MovementSpeed = v.GetFloat();
  if (auto v = token["manaMax"]; v.NotNull()) unit->ManaMax = v.GetInt();
  if (auto v = token["damageType"]; v.NotNull()) unit->DamageType = v.GetString();
  return unit;
}

UnitList Unit::BattleUnitsFromToken(const engine::Json& token) { return ReadUnits(token, &Unit::BattleUnitFromToken); }

std::shared_ptr<Unit> Unit::BattleUnitFromToken(const engine::Json& token) {
  // Kept only when "type" is missing or null; the unit then has defaults plus its match state.
  auto unit = std::make_shared<Unit>();
  if (auto v = token["type"]; v.NotNull()) {
    const int typeID = v.GetInt();
    const UnitCatalogue* army = UnitCatalogue::Current();
    // No catalogue at all takes the same path as an unknown type: an error and no unit.
    if (auto copy = army ? army->CloneUnitData(typeID) : nullptr) {
      unit = std::move(copy);
    } else {
      // A unit without its catalogue data has no stats, model or synergies to show.
      engine::Log::Error("Unit type " + std::to_string(typeID) + " of unit '" + token["id"].GetString() +
                         "' is not in the unit catalogue; the entry is skipped.");
      return nullptr;
    }
  }
  // Must come before "level", because SetLevel names BattleID in its error.
  if (auto v = token["id"]; v.NotNull()) unit->BattleID = v.GetString();
  if (auto v = token["pid"]; v.NotNull()) unit->PlayerOwnerID = v.GetString();
  if (auto v = token["level"]; v.NotNull()) unit->SetLevel(v.GetInt());
  if (auto v = token["mspeed"]; v.NotNull()) unit->MovementSpeed = v.GetFloat();
  if (auto v = token["aspeed"]; v.NotNull()) unit->AttackSpeed = v.GetFloat();
  if (auto v = token["cost"]; v.NotNull()) unit->Cost = v.GetInt();
  // A single current value here, while the catalogue's "health" is a table. Without it the copied
  // value stays, even at a higher level.
  if (auto v = token["health"]; v.NotNull()) unit->HealthCurrent = v.GetInt();
  if (auto v = token["armor"]; v.NotNull()) unit->ArmorCurrent = v.GetInt();
  if (auto v = token["mana"]; v.NotNull()) unit->ManaCurrent = v.GetInt();
  if (auto v = token["manaMax"]; v.NotNull()) unit->ManaMax = v.GetInt();
  auto x = token["x"];
  auto y = token["y"];
  // A lone coordinate is ignored and the position stays as it was. Off board needs both negative:
  // (-1, -1) counts, (-1, 2) does not.
  if (x.NotNull() && y.NotNull()) {
    unit->BoardPosition = engine::Vector2(x.GetFloat(), y.GetFloat());
    if (unit->BoardPosition.x < 0 && unit->BoardPosition.y < 0) unit->StartOffBoard = true;
  }
  if (auto v = token["isUpgrade"]; v.NotNull()) unit->IsUpgrade = v.GetBool();
  if (auto v = token["willUpgrade"]; v.NotNull()) unit->WillUpgrade = v.GetBool();
  return unit;
}

std::string_view Unit::GetTypeName(UnitType type) {
  switch (type) {
#define SKV_UNIT_TYPE_CASE(name, value) \
  case UnitType::name: return #name;
    // Expands to one case per declared type. With no default case, numbers in the gaps leave the
    // switch and reach the empty return.
    SKV_UNIT_TYPES(SKV_UNIT_TYPE_CASE)
#undef SKV_UNIT_TYPE_CASE
  }
  return {};
}

}  // namespace Skarnvald
