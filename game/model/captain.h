#pragma once
// A captain of the catalogue: the commander a player brings into a match.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/data/json.h"
#include "game/model/alliance.h"
#include "game/model/faction.h"
#include "game/model/unit.h"

namespace Skarnvald {

class Captain;
using CaptainList = std::vector<std::shared_ptr<Captain>>;

class Captain {
 public:
  enum class CaptainType {
    NONE = 0,
    VAELORIN_PRIME = 1,
    VETHRISA = 2,
    ORDRUGG = 3,
    SYRRENE = 4,
    ELOWICK = 5,
    GNASHCROWN = 6,
    ZHAOLOCH = 7,
    LORD_VAELORIN_SKARRETH = 8,
    YLLEBRAND = 9,
  };

  CaptainType Type = CaptainType::NONE;
  std::string TypeStringID;  // the text id as sent ("ordrugg_one")
  std::string Name;
  int Health = 0;
  int Gems = 0;                // "gold"
  std::string ContentAddress;  // set by the catalogue; empty when there is no model
  Skarnvald::Alliance::Type Alliance = Skarnvald::Alliance::Type::NONE;
  Skarnvald::Faction::Type Faction = Skarnvald::Faction::Type::NONE;
  Unit::UnitType StartingUnit = Unit::UnitType::NONE;  // "commander_id"
  // The catalogue copies these from the model-scale config; a catalogue without that
  // config leaves the models at their own size.
  float ModelScale = 1;
  float ModelScaleUI = 1;
  float ModelHeightOffsetUI = 0;
  // Set by the captain page for the player's own list.
  bool Owned = false;
  bool Enabled = false;

  engine::Vector3 ModelScale3D() const { return {ModelScale, ModelScale, ModelScale}; }
  engine::Vector3 ModelScaleUI3D() const { return {ModelScaleUI, ModelScaleUI, ModelScaleUI}; }
  engine::Vector3 ModelHeightOffset3D() const { return {0, ModelHeightOffsetUI, 0}; }

  // Every field is a value, so the copy shares nothing with this captain.
  std::shared_ptr<Captain> Clone() const { return std::make_shared<Captain>(*this); }

  // Exact comparison with the text ids; NONE otherwise.
  static CaptainType GetTypeFromStringID(std::string_view text);
  // The text id of a type; "" for NONE and undeclared values.
  static std::string_view GetStringID(CaptainType type);
  // The declared name ("ORDRUGG"); "" when undeclared.
  static std::string_view GetTypeName(CaptainType type);

  // Elements that are null, empty or not objects are skipped.
  static CaptainList CaptainsFromToken(const engine::Json& token);
  static std::shared_ptr<Captain> CaptainFromToken(const engine::Json& token);
};

}  // namespace Skarnvald
