#pragma once
// A faction or class synergy with its tiers, as the unit catalogue reply defines it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/json.h"
#include "game/model/alliance.h"
#include "game/model/class.h"
#include "game/model/faction.h"

namespace Skarnvald {

class Synergy {
 public:
  enum class SynergyType {
    NONE = 0,
    FACTION_HALVAREN = 1,
    FACTION_MARAVESH = 2,
    FACTION_CINDERVOLKS = 3,
    FACTION_BRASSHOLTS = 4,
    FACTION_MORVESSA = 5,
    FACTION_ZOLCARI = 6,
    FACTION_FERROWYN = 7,
    FACTION_GRAVHORN = 8,
    FACTION_DRAGGOTH = 9,
    FACTION_VRASMOTH = 10,
    FACTION_KREVVIN = 11,
    FACTION_VESSALINE = 12,
    FACTION_ULVEXIS = 13,
    CLASS_ASSASSIN_ORDER = 14,
    CLASS_ASSASSIN_CHAOS = 15,
    CLASS_BERZERKER = 16,
    CLASS_DEATH_WARDEN = 17,
    CLASS_FIGHTER = 18,
    CLASS_GENERAL = 19,
    CLASS_GUARD = 20,
    CLASS_HUNTER_ORDER = 21,
    CLASS_HUNTER_CHAOS = 22,
    CLASS_PRIEST = 23,
    CLASS_SHAMAN = 24,
    CLASS_SWARM = 25,
    CLASS_DRUMBELLOW = 26,
    CLASS_WARLOCK = 27,
    CLASS_WIZARD = 28,
  };

  // Units a tier needs beyond the tier before it, drawn as bars. A tier read without
  // "amount" holds 0, which has no name.
  enum class SynergyTierRequirementsType { ONE_BAR = 1, TWO_BARS = 2, THREE_BARS = 3, FOUR_BARS = 4 };

  enum class SynergyIndicatorColor {
    EMPTY = 0,
    BLACK = 1,
    BLUE = 2,
    DARK_RED = 3,
    DARK_GREEN = 4,
    LIGHT_RED = 5,
    LIGHT_YELLOW = 6,
    ORANGE = 7,
    GREY = 8,
    DARK_BLUE = 9,
    BROWN = 10,
    PINK = 11,
    DARK_PURPLE = 12,
    LIGHT_BLUE = 13,
    DIRTY_YELLOW = 14,
    LIGHT_PURPLE = 15,
    DARK_ORANGE = 16,
    WHITE = 17,
    DARK_BROWN = 18,
    RED = 19,
    LIGHT_GREEN = 20,
    TURQUOISE = 21,
    NEON_GREEN = 22,
    PURPLE = 23,
    GOLDEN = 24,
    RED_BROWN = 25,
    VIOLET = 26,
  };

  struct Tier {
    int TierIndex = 0;                                                             // "tier"
    SynergyTierRequirementsType TierRequirements = SynergyTierRequirementsType{};  // from "amount"
    int Value = 0;                                                                 // "effect"
  };

  SynergyType Type = SynergyType::NONE;
  std::optional<std::vector<Tier>> Tiers;  // absent when the synergy came without "tiers"
  bool IsFactionSynergy = false;
  Faction::Type FactionType = Faction::Type::NONE;
  std::optional<std::vector<Class::Type>> ClassTypes;  // absent without "classes"
  // Content name of the icon sprite; set by the synergy config.
  std::string SpriteIcon;
  SynergyIndicatorColor IndicatorColor = SynergyIndicatorColor::EMPTY;

  // Sum of the tiers' values; 0 without tiers (also when the list is absent).
  int GetMaxValue() const;
  Synergy Clone() const { return *this; }

  // Localized texts of Type, read anew in the current language.
  // Texts in the current language; defined with the localization look-ups
  // (game/helpers/localize_helper.cpp), so the model does not depend on them.
  std::string Title() const;
  std::string Description() const;

  // Lower-cases the text first; each type accepts its short text ("halvaren") and its
  // asset text ("halvarensynergy"). NONE otherwise.
  static SynergyType GetTypeFromString(std::string_view text);
  // The declared name ("FACTION_HALVAREN"); "" when undeclared.
  static std::string_view GetName(SynergyType type);

  // The synergy of a faction; NONE outside 1-13.
  static SynergyType GetFactionSynergyType(Faction::Type faction);
  // The synergy of a class for a unit of this alliance: assassins and hunters have an
  // order synergy and a chaos one (every alliance but ORDER gets the chaos one).
  static SynergyType GetClassSynergyType(Class::Type unitClass, Alliance::Type alliance);
  // One entry per class, in order (NONE in place of an unknown class).
  static std::vector<SynergyType> GetClassSynergyTypes(const std::vector<Class::Type>& classes,
                                                       Alliance::Type alliance);

  // Elements that are null, empty or not objects are skipped.
  static std::vector<Synergy> SynergiesFromToken(const engine::Json& token);
  static Synergy SynergyFromToken(const engine::Json& token);
};

}  // namespace Skarnvald
