/*
 * Turns a captain's animation states into animator triggers and gives the model back when it is no
 * longer needed. The animator comes from the template's setting or, failing that, from the model's
 * own node.
 */
#include "battlefield/captain_controller.h"

#include "engine/content/content_store.h"
#include "engine/core/node.h"
#include "engine/scene3d/animator.h"

namespace Skarnvald {

void CaptainController::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<CaptainController>("CaptainController")
      .Field("animator", &CaptainController::animator);
}

void CaptainController::Awake() {
  // The template starts inactive: Awake runs when the catalogue activates the model.
  if (!animator && node()) animator = node()->GetComponent<engine::Animator>();
}

// Points the copy at the animator inside its own cloned hierarchy instead of the template's.
void CaptainController::OnCloned(const engine::CloneMap& map) { animator = map.Remap(animator); }

void CaptainController::PlayAnimation(AnimationState state) {
  if (!node() || !animator) return;
  switch (state) {
    case AnimationState::VICTORY: animator->SetTrigger("PlayVictory"); break;
    case AnimationState::DEFEAT: animator->SetTrigger("PlayDefeat"); break;
    case AnimationState::FLEXING: animator->SetTrigger("PlayFlexing"); break;
    case AnimationState::TAUNT: animator->SetTrigger("PlayTaunt"); break;
    // These two states fire no trigger and leave the animator as it is.
    case AnimationState::NONE:
    case AnimationState::IDLE: break;
  }
}

void CaptainController::ReleaseAddresseableAsset() {
  engine::ContentStore* store = engine::ContentStore::Current();
  if (!node()) return;
  // Destroys the node only when there is no store or the store does not take the instance back.
  if (!store || !store->ReleaseInstance(node())) engine::Destroy(node());
}

}  // namespace Skarnvald
