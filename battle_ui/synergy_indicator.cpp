/*
 * Hands a list of sprites to the indicator's bar images by index and registers the component with
 * its image list for content loading.
 */
#include "battle_ui/synergy_indicator.h"

#include <algorithm>

#include "engine/content/component_registry.h"
#include "engine/ui/image.h"

namespace Skarnvald {

void SynergyIndicator::Setup(const std::vector<std::string>& sprites) {
  const std::size_t n = std::min(images.size(), sprites.size());
  // An image that is gone is skipped but keeps its index, so later sprites still match their bars.
  for (std::size_t i = 0; i < n; ++i)
    if (engine::Image* image = images[i].Get()) image->SetSprite(sprites[i]);
}

void SynergyIndicator::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<SynergyIndicator>("SynergyIndicator")
      .Field("images", &SynergyIndicator::images);
  engine::ComponentRegistry::Instance().Extend<SynergyIndicator>("SynergyIndicator", "PoolableUIObject");
}

}  // namespace Skarnvald
