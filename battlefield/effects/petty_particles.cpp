/*
 * Sets up to four weakly held animators running and, when the component is cloned, passes its
 * references through the clone map so that they follow the copy.
 */
#include "battlefield/effects/petty_particles.h"

#include "engine/content/component_registry.h"
#include "engine/scene3d/animator.h"

namespace Skarnvald {

void PettyParticles::PlayHorrorAnimators() {
  // An empty reference is skipped, so a missing horror doesn't keep the others from running.
  for (const auto* horror : {&horror1, &horror2, &horror3, &horror4})
    if (engine::Animator* a = horror->Get()) a->Play(RUN_STATE);
}

void PettyParticles::OnCloned(const engine::CloneMap& map) {
  horror1 = map.Remap(horror1);
  horror2 = map.Remap(horror2);
  horror3 = map.Remap(horror3);
  horror4 = map.Remap(horror4);
}

void PettyParticles::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<PettyParticles>("PettyParticles")
      .Field("horror1", &PettyParticles::horror1)
      .Field("horror2", &PettyParticles::horror2)
      .Field("horror3", &PettyParticles::horror3)
      .Field("horror4", &PettyParticles::horror4);
}

}  // namespace Skarnvald
