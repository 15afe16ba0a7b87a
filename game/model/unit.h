#pragma once
// A unit: one entry of the unit catalogue, or a unit of a match (a copy of its
// catalogue entry overlaid with what the match server sends).
//
// Catalogue entries are shared read-only: a match unit made by Clone() shares the
// class lists and the per-level tables with its entry, and nothing writes them after
// the catalogue has been read (they are held as pointers to const).
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/data/json.h"
#include "game/model/alliance.h"
#include "game/model/class.h"
#include "game/model/faction.h"
#include "game/model/synergy.h"

namespace Skarnvald {

class TickEvent;
using TickEventList = std::vector<std::shared_ptr<TickEvent>>;

class Unit;
using UnitList = std::vector<std::shared_ptr<Unit>>;

// The unit types of the catalogue (the server sends the number), with gaps.
// clang-format off
#define SKV_UNIT_TYPES(X)                                                                              \
  X(NONE, 0) X(VENTRIX, 1) X(PALLADINE, 2) X(KESTRANE, 3) X(AEGANT, 4) X(LORD_BASTIVAR, 5)             \
  X(GRUBBINS, 7) X(FESTERKIN, 8) X(MIRETHANE, 9) X(SORROWMAWS, 10) X(GURGLEBY_DROOLFLUTER, 11)         \
  X(BEAST_OF_VRASMOTH, 12) X(CARNATHI, 13) X(BRUXODON, 14) X(IXALOT_EMBERSCALE, 15) X(IXALOT_GUARD, 16) \
  X(CHRONSENTRY, 17) X(GLYPHCALLER, 18) X(SIRAVEX, 19) X(ASTROMANE, 20) X(VORGRATH, 21)                 \
  X(RENDMASTIFF, 22) X(CINDERAX_BERZERKER, 23) X(ASHWROUGHT_BERZERKER, 24) X(ORLUM_RUNEMASTER, 25)     \
  X(FORGEBRUTE, 26) X(FIEND_OF_VESSALINE, 27) X(HERALD_OF_VESSALINE, 28) X(SEEKER_OF_VESSALINE, 29)    \
  X(THE_VEILMARA, 30) X(THALASSOR_KING, 31) X(NEREVAI_WRAITHFLAYER, 32) X(NEREVAI_FATEWATCHER, 33)     \
  X(NEREVAI_WAVEBINDER, 34) X(ULVASHI_THRALLS, 35) X(ULVASHI_REAVER, 36) X(AEROLANT_ADMIRAL, 37)       \
  X(HEVRIK_THUNDERERS, 38) X(AEROLANT, 39) X(SANGUIR_MEDUSA, 40) X(OSSAVI, 41) X(WITCH_SIDHRA, 42)      \
  X(SERPESSA, 43) X(BREWMATRON, 44) X(SCATHMAIDEN, 45) X(ELDERBOUGH_ANCIENT, 46) X(VELMOOR_HUNTERS, 47) \
  X(LEAFCRONE, 48) X(ROOTSPECTRE, 49) X(ASHPROPHET, 50) X(ROTCANTOR, 51) X(GNAWBRUTE, 52)              \
  X(FUMECARRIER, 53) X(FANGCHIEF, 54) X(WARRENLING, 55) X(DRAINSKULK, 56) X(ZAPWRIGHT_ACOLYTE, 57)     \
  X(WANCONJURER_OF_ULVEXIS, 58) X(HORNBRUTE_THARMATURGE, 59) X(GUISEWALKER, 60) X(AVIZOR_SHAMAN, 61)   \
  X(AVIZOR_SKYFIRE, 62) X(COBALTIMP, 63) X(FLESHMORPH, 64) X(GOREBANNER, 65) X(WRATHHORN, 66)          \
  X(PETRIVEX, 67) X(HORNKINS, 68) X(HERDCALLER_SHAMAN, 69) X(VINDICAR, 82)
// clang-format on

class Unit {
 public:
#define SKV_UNIT_TYPE_ENUM(name, value) name = value,
  enum class UnitType { SKV_UNIT_TYPES(SKV_UNIT_TYPE_ENUM) };
#undef SKV_UNIT_TYPE_ENUM

  enum class Location { NONE = 0, BOARD = 1, BENCH = 2, SHOP = 3 };

  static constexpr int MIN_LEVEL = 1;
  static constexpr int MAX_LEVEL = 3;

  // One value per level, index Level - 1.
  using PerLevel = std::array<int, MAX_LEVEL>;
  using PerLevelTable = std::shared_ptr<const PerLevel>;
  using ClassList = std::shared_ptr<const std::vector<Class::Type>>;
  using SynergyList = std::shared_ptr<const std::vector<Synergy::SynergyType>>;

  Unit();

  // Catalogue data.
  UnitType Type = UnitType::NONE;
  int TypeID = 0;
  std::string ContentAddress;  // empty when the content store has no model for the type
  std::string Name;
  Skarnvald::Alliance::Type Alliance = Skarnvald::Alliance::Type::NONE;
  Skarnvald::Faction::Type Faction = Skarnvald::Faction::Type::NONE;
  ClassList Classes;  // never null; in server order
  Synergy::SynergyType FactionSynergy = Synergy::SynergyType::NONE;
  SynergyList ClassSynergies;  // never null; the first is the primary

  // Level 1-3; a value outside is clamped with a logged error, so the per-level
  // tables are never indexed past their end.
  int Level() const { return level_; }
  void SetLevel(int level);

  int Cost = 0;
  PerLevelTable Health;  // null when the catalogue sent none
  PerLevelTable Armor;
  float AttackSpeed = 0;
  float AttackAnimationApex = 0;
  int AttackRange = 0;
  PerLevelTable AttackDamage;
  float MovementSpeed = 0;
  int ManaMax = 0;
  std::string DamageType;  // the server's text ("fire")
  float CriticalHitChance = 0;
  int MagicResistance = 0;
  float ModelScale = 0;
  float ModelScaleUI = 0;
  float ModelHeightOffsetUI = 0;

  // Match state.
  std::string BattleID;
  std::string PlayerOwnerID;
  bool IsUpgrade = false;
  bool WillUpgrade = false;
  engine::Vector2 BoardPosition;
  int HealthCurrent = 0;
  bool IsDead = false;
  bool StartOffBoard = false;
  int ManaCurrent = 0;
  int ArmorCurrent = 0;
  TickEventList TickEvents;
  Location CurrentPlayState = Location::NONE;
  int BenchPosition = 0;
  bool IsSouthTeam = false;

  // The current level's entries of the tables; 0 without a table.
  int HealthMax() const { return ForLevel(Health); }
  int ArmorMax() const { return ForLevel(Armor); }
  int AttackDamageForLevel() const { return ForLevel(AttackDamage); }

  engine::Vector3 ModelScale3D() const { return {ModelScale, ModelScale, ModelScale}; }
  engine::Vector3 ModelScaleUI3D() const { return {ModelScaleUI, ModelScaleUI, ModelScaleUI}; }
  engine::Vector3 ModelHeightOffset3D() const { return {0, ModelHeightOffsetUI, 0}; }
  engine::Vector3 BoardPosition3D() const { return {BoardPosition.x, 0, BoardPosition.y}; }

  // Member-wise copy; the lists and tables stay shared with this unit.
  std::shared_ptr<Unit> Clone() const { return std::make_shared<Unit>(*this); }

  // Catalogue units: elements that are null, empty or not objects are skipped.
  static UnitList UnitsFromToken(const engine::Json& token);
  static std::shared_ptr<Unit> UnitFromToken(const engine::Json& token);

  // Match units. A unit with "type" starts as a copy of that catalogue entry (from
  // ArmyManager::Instance()); a type the catalogue does not know is logged and the
  // unit keeps its match state alone.
  static UnitList BattleUnitsFromToken(const engine::Json& token);
  // Null (with a logged error) when the "type" is not in the catalogue.
  static std::shared_ptr<Unit> BattleUnitFromToken(const engine::Json& token);

  // The declared name ("WITCH_SIDHRA"); "" for numbers the enumeration lacks.
  static std::string_view GetTypeName(UnitType type);

 private:
  int ForLevel(const PerLevelTable& table) const { return table ? (*table)[level_ - 1] : 0; }

  int level_ = MIN_LEVEL;
};

}  // namespace Skarnvald
