#pragma once
// Which effect controller each unit kind's model carries, and what each controller class
// shows of its own: the effect types it declares and, for the ranged units, the shot of a
// ranged attack (projectile type, spawn node, facing, what happens on arrival). Models whose
// template brings no controller are equipped from here when they load.
//
// Constant tables, built once; safe to read from anywhere on the main loop.
#include <optional>
#include <span>
#include <string_view>

#include "game/helpers/address_config.h"
#include "game/model/unit.h"

namespace Skarnvald {

class UnitController;
class EffectController;

class UnitEffectCatalogue {
 public:
  using EffectType = AddressConfig::EffectType;

  // The template field a class's shot starts from.
  enum class SpawnNode { PROJECTILE_SPAWN_OBJ, ARROW_SPAWN_OBJ, GUN_FIRE_SPOT };
  enum class Arrival {
    // Vanishes and goes back to the pool at once.
    STOP_AND_CLEAR,
    // Stops emitting and goes back to the pool at once.
    STOP_THEN_RELEASE,
    // The main system is cleared and the end system bursts; the shot ends by its own clean-up.
    IMPACT_BURST,
  };

  struct Shot {
    EffectType projectile = EffectType::NONE;
    SpawnNode spawn = SpawnNode::PROJECTILE_SPAWN_OBJ;
    // The shot takes the unit's world rotation (arrows point where the unit faces).
    bool facesUnit = false;
    Arrival arrival = Arrival::STOP_AND_CLEAR;
    // Played at the spawn node with its rotation as the shot leaves; NONE for none.
    EffectType muzzleFlash = EffectType::NONE;
  };

  struct ControllerClass {
    std::string_view name;
    std::span<const EffectType> effectTypesToLoad;
    std::optional<Shot> shot;
  };

  // Every controller class, by name.
  static std::span<const ControllerClass> Classes();
  // Null for a name the catalogue does not know.
  static const ControllerClass* Find(std::string_view className);
  // The class a unit kind's model carries; null for a kind that shows no effect of its own.
  static const ControllerClass* ForUnitType(Unit::UnitType type);
  static std::string_view SpawnNodeName(SpawnNode spawn);

  // Gives a loaded model the controller of its unit kind when its template brought none;
  // the model's node named after the class's spawn node field, or a new one at the hand in
  // front of the model, becomes the spawn node. Returns the model's effect controller, or
  // null when the kind has none.
  static EffectController* Equip(UnitController& model, Unit::UnitType type);
};

}  // namespace Skarnvald
