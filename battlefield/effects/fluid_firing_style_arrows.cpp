/*
 * Points a clone's arrow references at the clone's own nodes through the clone map, and registers
 * the list as a component field named "arrows".
 */
#include "battlefield/effects/fluid_firing_style_arrows.h"

#include "engine/content/component_registry.h"
#include "engine/core/node.h"

namespace Skarnvald {

void FluidFiringStyleArrows::OnCloned(const engine::CloneMap& map) {
  for (auto& arrow : arrows) arrow = map.Remap(arrow);
}

void FluidFiringStyleArrows::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<FluidFiringStyleArrows>("FluidFiringStyleArrows")
      .Field("arrows", &FluidFiringStyleArrows::arrows);
}

}  // namespace Skarnvald
