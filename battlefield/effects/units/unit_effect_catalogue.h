#pragma once
// Which effect controller each unit kind's model carries, and what each controller class
// shows of its own: the effect types it declares, for the ranged units the shot of a ranged
// attack (projectile type, spawn node, facing, what happens on arrival), and the steps of
// its ultimate or passive (which hook, which effect, where it goes, what death and stop
// end). A few classes add a timeline of their own to their steps. Models whose template
// brings no controller are equipped from here when they load.
//
// Constant tables, built once; safe to read from anywhere on the main loop.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "game/helpers/address_config.h"
#include "game/model/unit.h"

namespace Skarnvald {

class UnitController;
class EffectController;

class UnitEffectCatalogue {
 public:
  using EffectType = AddressConfig::EffectType;

  // The template fields of a unit model that effects start from or ride on; SELF is the
  // controller's own node, the model's root.
  enum class SpawnNode {
    PROJECTILE_SPAWN_OBJ,
    ARROW_SPAWN_OBJ,
    GUN_FIRE_SPOT,
    MODEL_TRANSFORM,
    VFX_HOLDER,
    JETPACK_TRANSFORM,
    POINT_TO_SPAWN_TRANSFORM,
    BOOK_TRANSFORM,
    FIRE_POINT,
    PROJECTILE_SPAWN_OBJ_ULT,
    SELF,
  };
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

  enum class Hook : std::uint8_t { ULTIMATE_START, ULTIMATE_FIRE };
  // How an arriving instance is placed; the per-target kinds take one instance per entry.
  enum class Place : std::uint8_t {
    ON_NODE,           // re-parented under the node: follows it
    AT_NODE,           // world position of the node (plus the step's offset)
    AT_NODE_TURNED,    // world position and rotation of the node
    AT_BOARD_TARGET,   // local position under the effect holder = the spell's board target
    ON_TARGET,         // per target with a board unit: on it, at its origin
    AT_TARGET,         // per target with a board unit: at its world position
    AT_BOARD_TARGETS,  // per entry of the spell's board targets
  };
  enum class Delay : std::uint8_t {
    NONE,
    SECONDS,            // the step's `seconds`
    DELAY_TIME,         // the controller's `delayTime`
    PREVIOUS_DURATION,  // the main system's duration of the previous step's instance
  };
  struct Step {
    std::string_view field;
    Hook hook = Hook::ULTIMATE_FIRE;
    EffectType type = EffectType::NONE;
    Place place = Place::ON_NODE;
    SpawnNode node = SpawnNode::SELF;
    // Sized by the caster's model scale before it plays.
    bool scaled = false;
    float offsetY = 0;
    // Requested when the previous step's instance arrives, not by the hook.
    bool afterPrevious = false;
    Delay delay = Delay::NONE;
    float seconds = 0;
    // Nothing without a first target.
    bool needsTargets = false;
    // Every hook call starts a new list; otherwise the latest instance replaces the last.
    bool list = false;
    // Flies to the first target at the spell's projectile time; the arrival as given.
    bool flies = false;
    std::optional<Arrival> arrival;
    // The step whose instance is stopped when this one arrives; -1 for none.
    int stopsOnArrival = -1;
    // The mover of the main system goes back to its start before the instance plays.
    bool resetsMover = false;
    // Given back unplayed when the unit died after the request; death plays its end system.
    bool closingBurst = false;
  };
  // The classes whose timeline is code of their own, on top of their steps.
  enum class Timeline : std::uint8_t { NONE, AURA, BOUNTY_THROW, ROOT_BIND_LASER, CHAIN_LIGHTNING };
  struct Ultimate {
    std::span<const Step> steps;
    // Step indexes, in the order death and stop end them.
    std::span<const std::uint8_t> stopOnDeath;
    std::span<const std::uint8_t> stopOnStop;
    // The hooks show nothing while `shouldSpawnEffects` is off; death and stop clear it.
    bool spawnFlag = false;
    // Played from the sound banks after the first step plays.
    std::optional<Unit::UnitType> attackSoundOf;
    Timeline timeline = Timeline::NONE;
  };

  struct ControllerClass {
    std::string_view name;
    std::span<const EffectType> effectTypesToLoad;
    std::optional<Shot> shot;
    Ultimate ultimate;
  };

  // Every controller class, by name.
  static std::span<const ControllerClass> Classes();
  // Null for a name the catalogue does not know.
  static const ControllerClass* Find(std::string_view className);
  // The class a unit kind's model carries; null for a kind that shows no effect of its own.
  static const ControllerClass* ForUnitType(Unit::UnitType type);
  static std::string_view SpawnNodeName(SpawnNode spawn);
  // The node fields the class's shot and steps use.
  static std::vector<SpawnNode> NodesUsed(const ControllerClass& kind);

  // Gives a loaded model the controller of its unit kind when its template brought none;
  // for every node field the class uses, the model's node of that name, or a new one where
  // such a node sits on a unit (the hand, the head, the back), is set. Returns the model's
  // effect controller, or null when the kind has none.
  static EffectController* Equip(UnitController& model, Unit::UnitType type);
};

}  // namespace Skarnvald
