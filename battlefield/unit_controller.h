#pragma once
// The presentation component on the root of every unit model: drives the model's
// animator by the unit's animation states and carries the unit's effect controller.
// The clip lengths are read once when the component is created. The catalogue hands it
// to whoever asked for the model. Main loop only.
#include <string_view>
#include <unordered_map>

#include "engine/content/component_registry.h"
#include "engine/core/component.h"

namespace engine {
class Animator;
}

namespace Skarnvald {

class IUnitEffectController;
class Unit;

class UnitController : public engine::Cloneable<UnitController> {
 public:
  enum class AnimationState {
    NONE = 0,
    IDLE = 1,
    WALK = 2,
    ATTACK = 3,
    ULTIMATE_CAST = 4,
    ULTIMATE_FIRE = 5,
    MOVEMENT = 6,
    DEATH = 7,
    VICTORY = 8,
    STUNNED = 9
  };

  // Settings of the model template ("animator" is found on the model's root when unset).
  engine::Animator* animator = nullptr;
  // Not owned; set by the effect framework, none without one.
  IUnitEffectController* ultimateEffectController = nullptr;

  // State -> clip length in seconds; empty without animator or controller.
  const std::unordered_map<AnimationState, float>& AnimationLengths() const { return AnimationLengths_; }

  static AnimationState GetUnitAnimationStateFromString(std::string_view name);

  void PlayAnimation(AnimationState state) { PlayAnimation(state, nullptr); }
  // With a unit: nothing but DEATH for a dead unit (besides the walk speed states).
  void PlayAnimation(AnimationState state, const Unit* unit);
  void AnimationSetWalkSpeed(float value);
  void SetAttackAnimationSpeed(float attackSpeed);
  void SetUltimateFireAnimationSpeed(float firingTime);
  void ReleaseAddresseableAsset();

  static void RegisterComponentType();

 protected:
  void Awake() override;
  void OnCloned(const engine::CloneMap& map) override;

 private:
  bool AnimatorLive() const;
  std::unordered_map<AnimationState, float> AnimationLengths_;
};

}  // namespace Skarnvald
