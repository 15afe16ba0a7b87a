/*
 * Translates a unit's animation states into animator parameters: a walk speed for idling and
 * walking, triggers for the other states, and speed factors that fit the attack and ultimate clips
 * into a given time. Awake must run before the speed setters can use clip lengths, since it fills
 * the table they look up; until then they pass the time itself.
 */
#include "battlefield/unit_controller.h"

#include <array>
#include <string>
#include <utility>

#include "engine/content/content_store.h"
#include "engine/core/node.h"
#include "engine/scene3d/animator.h"
#include "engine/scene3d/animator_controller.h"
#include "game/model/unit.h"

namespace Skarnvald {

namespace {

using S = UnitController::AnimationState;

constexpr std::array<std::pair<std::string_view, S>, 9> kStateNames = {{{"IDLE", S::IDLE},
                                                                        {"WALK", S::WALK},
                                                                        {"ATTACK", S::ATTACK},
                                                                        {"ULTIMATE_CAST", S::ULTIMATE_CAST},
                                                                        {"ULTIMATE_FIRE", S::ULTIMATE_FIRE},
                                                                        {"MOVEMENT", S::MOVEMENT},
                                                                        {"DEATH", S::DEATH},
                                                                        {"VICTORY", S::VICTORY},
                                                                        {"STUNNED", S::STUNNED}}};

// Null for NONE, IDLE and WALK; PlayAnimation deals with those before it asks for a trigger.
const char* TriggerOf(S state) {
  switch (state) {
    case S::ATTACK: return "PlayAttack";
    case S::ULTIMATE_CAST: return "PlayUltimateCast";
    case S::ULTIMATE_FIRE: return "PlayUltimateFire";
    case S::MOVEMENT: return "PlayMovement";
    case S::DEATH: return "PlayDeath";
    case S::VICTORY: return "PlayVictory";
    case S::STUNNED: return "PlayStun";
    default: return nullptr;
  }
}

}  // namespace

void UnitController::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<UnitController>("UnitController")
      .Field("animator", &UnitController::animator);
}

// The match is exact and case-sensitive, so "attack" gives NONE.
UnitController::AnimationState UnitController::GetUnitAnimationStateFromString(std::string_view name) {
  for (const auto& [text, state] : kStateNames)
    if (text == name) return state;
  return S::NONE;
}

void UnitController::Awake() {
  if (!animator && node()) animator = node()->GetComponent<engine::Animator>();
  // Cleared before the early return, so a missing animator or controller leaves an empty table,
  // not old lengths.
  AnimationLengths_.clear();
  if (!animator || !node() || !animator->runtimeAnimatorController()) return;
  const engine::RuntimeAnimatorController& played = *animator->runtimeAnimatorController();
  // Names come from the base controller's clips, lengths from the clips as played (an
  // override controller swaps them index for index).
  const std::vector<engine::AnimationClip>& base = played.states().animationClips();
  const std::vector<engine::AnimationClip>& clips = played.animationClips();
  // Clips with unknown names share the NONE entry, and among clips of one state the last length
  // wins.
  for (std::size_t i = 0; i < base.size() && i < clips.size(); ++i)
    AnimationLengths_[GetUnitAnimationStateFromString(base[i].name)] = clips[i].length;
}

// Points the clone at its own animator instead of the template's.
void UnitController::OnCloned(const engine::CloneMap& map) { animator = map.Remap(animator); }

bool UnitController::AnimatorLive() const {
  return animator && animator->node() && animator->node()->activeInHierarchy();
}

void UnitController::PlayAnimation(AnimationState state, const Unit* unit) {
  if (!animator) return;
  const int value = static_cast<int>(state);
  // The bounds are IDLE and STUNNED; a state added after STUNNED needs the upper one raised.
  if (value < 1 || value > 9) return;
  if (state == S::IDLE) {
    AnimationSetWalkSpeed(0);
    return;
  }
  if (state == S::WALK) {
    AnimationSetWalkSpeed(1);
    return;
  }
  // Stands after the IDLE and WALK branches, so those still set the walk speed of a dead unit.
  // Without a unit the check is skipped.
  if (unit && unit->IsDead && state != S::DEATH) return;
  // A trigger for an inactive model is dropped, not kept for later.
  if (!AnimatorLive()) return;
  if (const char* trigger = TriggerOf(state)) animator->SetTrigger(trigger);
}

void UnitController::AnimationSetWalkSpeed(float value) {
  if (AnimatorLive()) animator->SetFloat("WalkSpeed", value);
}

// Here attackSpeed is the time one attack takes: a 1.5 s clip with 0.5 plays at factor 3. With a
// known length, zero or less gives factor 1.
void UnitController::SetAttackAnimationSpeed(float attackSpeed) {
  if (!AnimatorLive()) return;
  auto it = AnimationLengths_.find(S::ATTACK);
  // Without a clip length the attack's time itself is the speed value.
  const float value = it == AnimationLengths_.end() ? attackSpeed : (attackSpeed > 0 ? it->second / attackSpeed : 1);
  animator->SetFloat("AttackSpeed", value);
}

void UnitController::SetUltimateFireAnimationSpeed(float firingTime) {
  if (!AnimatorLive()) return;
  // Keeps the division below valid. A 2 s clip gives 0.5 for a firing time of 4, and 2 for a time
  // of 0, which counts as one second.
  const float time = firingTime <= 0 ? 1.0f : firingTime;
  auto it = AnimationLengths_.find(S::ULTIMATE_FIRE);
  animator->SetFloat("UltimateFireSpeed", it == AnimationLengths_.end() ? time : it->second / time);
}

void UnitController::ReleaseAddresseableAsset() {
  engine::ContentStore* store = engine::ContentStore::Current();
  // The store gets the first chance to take the instance back; the node is destroyed directly only
  // when there is no store or it declines. Treat this controller as gone afterwards.
  if (!store || !node() || !store->ReleaseInstance(node())) engine::Destroy(node());
}

}  // namespace Skarnvald
