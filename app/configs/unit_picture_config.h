#pragma once
// Three pictures per unit type: icon, illustration and ultimate-ability icon. Content
// sets them by field name: the unit in lower camel case with the suffix "Icon",
// "Illustration" or "AbilityIcon" ("ventrixIcon", "lordBastivarIllustration").
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/data/json.h"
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

  // The content asset: one key per field name, its value the sprite ({"ventrixIcon":
  // "units/unit_001_icon", ...}). A key no unit has or a value that is not a sprite name
  // is logged and left out; returns the number of fields read.
  static constexpr const char* ADDRESS = "UI/Unit Picture Config";
  int Read(const engine::Json& config);

 private:
  std::string Get(Unit::UnitType unit, Kind kind) const;
};

}  // namespace Skarnvald
