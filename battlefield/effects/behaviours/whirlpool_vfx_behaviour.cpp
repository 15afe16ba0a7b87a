/*
 * Grows a model node, holds it and shrinks it again from one routine, begun at each enable. Growth
 * and shrinking advance one step per frame, so their length follows the frame rate, while the hold
 * between them counts seconds. A model that is gone is skipped at each step.
 */
#include "battlefield/effects/behaviours/whirlpool_vfx_behaviour.h"

#include "engine/content/component_registry.h"
#include "engine/core/node.h"

namespace Skarnvald {

void WhirlpoolVFXBehaviour::OnEnable() {
  Apply(0);
  StartRoutine(Open());
}

void WhirlpoolVFXBehaviour::Apply(float scale) {
  if (engine::Node* model = whirlpoolModel.Get()) model->SetLocalScale({scale, scale, scale});
}

engine::Routine WhirlpoolVFXBehaviour::Open() {
  for (int i = 1; i <= STEPS; ++i) {
    // Step 90 gives 0.7 * 90 / 180 = 0.35.
    Apply(OPEN_SCALE * static_cast<float>(i) / STEPS);
    co_await engine::NextFrame();
  }
  Apply(OPEN_SCALE);
  co_await engine::Seconds{timeUntilFadingAway};
  // Closes from just under full size, not from the open size: a short swell first.
  for (int i = 1; i <= STEPS; ++i) {
    // Step 1 gives 179/180, about 0.994, after a hold at 0.7; step 180 gives 0.
    Apply(1 - static_cast<float>(i) / STEPS);
    co_await engine::NextFrame();
  }
  Apply(0);
}

void WhirlpoolVFXBehaviour::OnCloned(const engine::CloneMap& map) { whirlpoolModel = map.Remap(whirlpoolModel); }

void WhirlpoolVFXBehaviour::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<WhirlpoolVFXBehaviour>("WhirlpoolVFXBehaviour")
      .Field("timeUntilFadingAway", &WhirlpoolVFXBehaviour::timeUntilFadingAway)
      .Field("whirlpoolModel", &WhirlpoolVFXBehaviour::whirlpoolModel);
}

}  // namespace Skarnvald
