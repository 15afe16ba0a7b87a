#pragma once
// Game types to the texts the interface shows: synergy, achievement, unit and captain
// types are mapped onto terms of the catalogue and read through their accessors, so
// every call gives the current language. Also the language records the server lists.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/json.h"
#include "game/model/captain.h"
#include "game/model/synergy.h"
#include "game/model/unit.h"
#include "game/types/achievement_type.h"
#include "text/script_terms.h"
#include "text/translated_term.h"

namespace Skarnvald {

class LocalizeHelper {
 public:
  // LocalizeHelper::TranslatedTerm::<Category>::<Term>() and the constant keys.
  using TranslatedTerm = Skarnvald::TranslatedTerm;
  using ScriptTerms = Skarnvald::ScriptTerms;

  // One language as the server describes it. A field the reading did not reach stays
  // absent; a key that is missing or null reads as the empty text.
  struct Language {
    std::optional<std::string> suffix;            // "suffix"
    std::optional<std::string> name;              // "language"
    std::optional<std::string> nameEN;            // "language_en"
    std::optional<std::string> suffixTwoChar;     // "suffix_2char"
    std::optional<std::string> nameLocalization;  // "language_unity": the localization facility's name
    std::optional<std::string> country;           // "country"

    Language() = default;
    // Reading stops at the first value that has no text form (the token is no object,
    // or a value is an object or array); the fields before it keep their values.
    explicit Language(const engine::Json& token);
    // Every element of an array, in order; an absent, null or non-array token gives an
    // empty list.
    static std::vector<Language> CreateList(const engine::Json& token);
  };

  LocalizeHelper() = default;

  // The fixed English title; never translated. "" outside 1-28.
  static std::string GetSynergyTitle(Synergy::SynergyType type);
  static std::string GetSynergyDescription(Synergy::SynergyType type);
  // The effect text with every "[VAL]" replaced by the value ("" outside 1-28).
  static std::string GetSynergyEffectDescription(Synergy::SynergyType type, int value);
  // An absent `values` removes the placeholder.
  static std::string GetSynergyEffectDescription(Synergy::SynergyType type, std::optional<std::string> values);
  // The faction synergies 1-13 only.
  static std::string GetFactionInfo(Synergy::SynergyType type);
  // FACTION_CINDERVOLKS and FACTION_BRASSHOLTS only.
  static std::string GetSynergyFactionName(Synergy::SynergyType type);

  // Absent for TEST and for numbers outside 0-108.
  static std::optional<std::string> GetAchievementHeader(AchievementType type);
  // `tier` counts down from the highest level (0); past the end gives the first
  // level's text. Types without tier texts and negative tiers give "".
  static std::string GetAchievementDescriptionTEST(AchievementType type, int tier);
  static std::string GetAchievementDesciption(AchievementType type);  // always "error"

  // By unit type number (Unit::UnitType as an integer); absent where the number has no
  // such text.
  static std::optional<std::string> GetUnitNameFromID(int unitType);
  static std::optional<std::string> GetUnitDescriptionFromID(int unitType);
  static std::optional<std::string> GetUnitFlavorNameFromID(int unitType);
  static std::optional<std::string> GetUnitAbilityHeaderFromID(int unitType);
  static std::optional<std::string> GetUnitAbilityDescriptionFromID(int unitType);

  // Absent outside 1-9.
  static std::optional<std::string> GetCaptainNameFromID(Captain::CaptainType type);
  static std::optional<std::string> GetCaptainDescriptionFromID(Captain::CaptainType type);

  // The tier texts of every achievement type but TEST, highest level first. Read once,
  // in the language current at the first use of this class, and kept.
  static const std::map<AchievementType, std::vector<std::string>>& AchievementTierDescriptions();
};

}  // namespace Skarnvald
