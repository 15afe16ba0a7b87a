/*
 * Drives one amount from 0 to 1 and back, and Apply turns it into both the z scale and the
 * material's opacity, so the two stay in step. OnEnable sets 0 and starts Rise from the beginning.
 */
#include "battlefield/effects/behaviours/lava_pile_vfx_behaviour.h"

#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/scene3d/mesh_renderer.h"

namespace Skarnvald {

void LavaPileVFXBehaviour::OnEnable() {
  Apply(0);
  StartRoutine(Rise());
}

void LavaPileVFXBehaviour::Apply(float amount) {
  node()->SetLocalScale({1, 1, amount});
  if (engine::MeshRenderer* renderer = meshRenderer.Get())
    renderer->material()->SetFloat(materialOpacityPropertyName, amount);
}

engine::Routine LavaPileVFXBehaviour::Rise() {
  // Counts from 1, as 0 is already applied: step 90 gives 0.5 and step 180 gives 1.
  for (int i = 1; i <= STEPS; ++i) {
    Apply(static_cast<float>(i) / STEPS);
    co_await engine::NextFrame();
  }
  Apply(1);
  // The hold is in seconds while the rise and the sinking are in frames, so only those two depend
  // on the frame rate.
  co_await engine::Seconds{timeUntilFadingAway};
  for (int i = 1; i <= STEPS; ++i) {
    Apply(1 - static_cast<float>(i) / STEPS);
    co_await engine::NextFrame();
  }
  Apply(0);
}

void LavaPileVFXBehaviour::OnCloned(const engine::CloneMap& map) { meshRenderer = map.Remap(meshRenderer); }

void LavaPileVFXBehaviour::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<LavaPileVFXBehaviour>("LavaPileVFXBehaviour")
      .Field("timeUntilFadingAway", &LavaPileVFXBehaviour::timeUntilFadingAway)
      .Field("materialOpacityPropertyName", &LavaPileVFXBehaviour::materialOpacityPropertyName)
      .Field("meshRenderer", &LavaPileVFXBehaviour::meshRenderer);
}

}  // namespace Skarnvald
