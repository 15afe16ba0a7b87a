/*
 * Carries the frog's node and animator references over to a clone through the clone map, so both
 * are replaced together, and registers them as named fields of the component.
 */
#include "battlefield/effects/frog_mutation.h"

#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/scene3d/animator.h"

namespace Skarnvald {

void FrogMutation::OnCloned(const engine::CloneMap& map) {
  frogObj = map.Remap(frogObj);
  frogAnimator = map.Remap(frogAnimator);
}

void FrogMutation::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<FrogMutation>("FrogMutation")
      .Field("frogObj", &FrogMutation::frogObj)
      .Field("frogAnimator", &FrogMutation::frogAnimator);
}

}  // namespace Skarnvald
