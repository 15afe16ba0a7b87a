/*
 * Maps content field names to unit pictures and back to look-ups by unit type. Read checks each
 * value and hands good ones to SetByFieldName, which finds the unit and picture kind by generating
 * names with FieldName and comparing them. Get then serves the stored sprites. Both directions
 * rely on the same name rule, so changing FieldName also changes which asset keys are accepted.
 */
#include "app/configs/unit_picture_config.h"

#include <cctype>

#include "engine/core/log.h"

namespace Skarnvald {

namespace {

constexpr Unit::UnitType kTypes[] = {
#define SKV_UNIT_TYPE_ROW(name, value) Unit::UnitType::name,
    SKV_UNIT_TYPES(SKV_UNIT_TYPE_ROW)
#undef SKV_UNIT_TYPE_ROW
};

// Indexed by the numeric value of Kind, so the order must match that enum.
constexpr std::string_view kSuffix[] = {"Icon", "Illustration", "AbilityIcon"};

// NONE is ruled out by value, and a number without a unit type by its empty name.
bool HasPictures(Unit::UnitType t) { return t != Unit::UnitType::NONE && !Unit::GetTypeName(t).empty(); }

// Drops underscores and raises the letter after one: "LORD_BASTIVAR" becomes "lordBastivar". The
// first letter kept is lower case even after a leading underscore.
std::string LowerCamel(std::string_view upperSnake) {
  std::string out;
  bool upperNext = false;
  for (char c : upperSnake) {
    if (c == '_') {
      upperNext = true;
      continue;
    }
    // std::tolower and std::toupper are undefined for negative values, which a plain char can
    // hold.
    unsigned char u = static_cast<unsigned char>(c);
    out += out.empty() || !upperNext ? char(std::tolower(u)) : char(std::toupper(u));
    upperNext = false;
  }
  return out;
}

}  // namespace

std::string UnitPictureConfig::FieldName(Unit::UnitType unit, Kind kind) {
  if (!HasPictures(unit)) return {};
  std::string base = unit == Unit::UnitType::GRUBBINS ? "grubbin" : LowerCamel(Unit::GetTypeName(unit));
  return base + std::string(kSuffix[static_cast<int>(kind)]);
}

bool UnitPictureConfig::SetByFieldName(std::string_view field, std::string sprite) {
  for (Unit::UnitType t : kTypes) {
    for (Kind k : {Kind::Icon, Kind::Illustration, Kind::AbilityIcon}) {
      // Whole names are compared rather than suffixes cut off, because "AbilityIcon" also ends in
      // "Icon".
      if (FieldName(t, k) != field) continue;
      Pictures& p = pictures[t];
      (k == Kind::Icon ? p.icon : k == Kind::Illustration ? p.illustration : p.abilityIcon) = std::move(sprite);
      return true;
    }
  }
  return false;
}

int UnitPictureConfig::Read(const engine::Json& config) {
  if (!config.IsObject()) {
    engine::Log::Error(std::string("UnitPictureConfig | '") + ADDRESS +
                       "' is not an object: units are shown without pictures");
    return 0;
  }
  int read = 0;
  for (const auto& [key, value] : config.Members()) {
    const char* error = nullptr;
    // The value is checked before the setter runs, so a bad value never overwrites a picture set
    // earlier.
    if (!value.IsString() || value.GetStringView().empty())
      error = "expected a sprite name";
    else if (!SetByFieldName(key, value.GetString()))
      error = "no unit type has this field";
    if (error) {
      engine::Log::Error(std::string("UnitPictureConfig | '") + ADDRESS + "' field '" + key + "': " + error);
      continue;
    }
    ++read;
  }
  return read;
}

std::string UnitPictureConfig::Get(Unit::UnitType unit, Kind kind) const {
  if (!HasPictures(unit)) return {};
  // A unit without an entry gives "", and the look-up adds none.
  auto it = pictures.find(unit);
  if (it == pictures.end()) return {};
  const Pictures& p = it->second;
  return kind == Kind::Icon ? p.icon : kind == Kind::Illustration ? p.illustration : p.abilityIcon;
}

}  // namespace Skarnvald
