#pragma once
// Three pictures per unit type: icon, illustration and ultimate-ability icon. Content
// sets them by field name: the unit in lower camel case with the suffix "Icon",
// "Illustration" or "AbilityIcon" ("ventrixIcon", "lordBastivarIllustration").
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "game/model/unit.h"

namespace Skarnvald {

class UnitPictureConfig {
 public:
  struct Pictures {
    std::string icon;
    std::string illustration;
    std::string abilityIcon;
  };
  enum class Kind { Icon, Illustration, AbilityIcon };

  std::map<Unit::UnitType, Pictures> pictures;

  // "" for NONE, the gaps and any other value.
  std::string GetUnitIcon(Unit::UnitType unit) const { return Get(unit, Kind::Icon); }
  std::string GetUnitIllustration(Unit::UnitType unit) const { return Get(unit, Kind::Illustration); }
  std::string GetAbilityIcon(Unit::UnitType unit) const { return Get(unit, Kind::AbilityIcon); }

  // The field name of a unit type's picture ("" for a value without a unit type).
  static std::string FieldName(Unit::UnitType unit, Kind kind);
  // Sets the picture of a field name; false for a name no unit type has.
  bool SetByFieldName(std::string_view field, std::string sprite);

 private:
  std::string Get(Unit::UnitType unit, Kind kind) const;
};

}  // namespace Skarnvald
