/*
 * Plays a timed sequence: OnEnable finds the animator and starts Fall, which fires the landing
 * trigger and later swaps the maggot for the splat. OnEnable does not undo that swap; ResetMe
 * does.
 */
#include "battlefield/effects/behaviours/maggot_vfx_behaviour.h"

#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/scene3d/animator.h"

namespace Skarnvald {

void MaggotVFXBehaviour::OnEnable() {
  animator = GetComponent<engine::Animator>();
  StartRoutine(Fall());
}

engine::Routine MaggotVFXBehaviour::Fall() {
  // With the default settings the landing comes at 1 s and the swap at 3 s. Each weak reference is
  // asked only after its wait, so an object destroyed meanwhile is passed over.
  co_await engine::Seconds{timeUntilLanding};
  if (engine::Animator* a = animator.Get()) a->SetTrigger(LANDING_TRIGGER);
  co_await engine::Seconds{SPLAT_AFTER_LANDING};
  if (engine::Node* maggot = maggotVisual.Get()) maggot->SetActive(false);
  if (engine::Node* splat = splatEffect.Get()) splat->SetActive(true);
}

// Restores the visuals and the animator only; it does not end a Fall that is still waiting.
void MaggotVFXBehaviour::ResetMe() {
  if (engine::Node* maggot = maggotVisual.Get()) maggot->SetActive(true);
  if (engine::Node* splat = splatEffect.Get()) splat->SetActive(false);
  if (engine::Animator* a = animator.Get()) a->SetTrigger(RESET_TRIGGER);
}

void MaggotVFXBehaviour::OnCloned(const engine::CloneMap& map) {
  animator = map.Remap(animator);
  maggotVisual = map.Remap(maggotVisual);
  splatEffect = map.Remap(splatEffect);
}

void MaggotVFXBehaviour::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<MaggotVFXBehaviour>("MaggotVFXBehaviour")
      .Field("timeUntilLanding", &MaggotVFXBehaviour::timeUntilLanding)
      .Field("maggotVisual", &MaggotVFXBehaviour::maggotVisual)
      .Field("splatEffect", &MaggotVFXBehaviour::splatEffect);
}

}  // namespace Skarnvald
