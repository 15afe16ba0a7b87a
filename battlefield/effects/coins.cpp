/*
 * Registers a template's list of coin particle systems and remaps each entry on cloning, so a copy
 * refers to its own coins.
 */
#include "battlefield/effects/coins.h"

#include "engine/content/component_registry.h"
#include "engine/scene3d/particle_system.h"

namespace Skarnvald {

void Coins::OnCloned(const engine::CloneMap& map) {
  for (auto& coin : coinsVFXs) coin = map.Remap(coin);
}

void Coins::RegisterComponentType() {
  engine::ComponentRegistry::Instance().Register<Coins>("Coins").Field("coinsVFXs", &Coins::coinsVFXs);
}

}  // namespace Skarnvald
