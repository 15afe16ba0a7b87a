#pragma once
// Holds the arrow objects around the unit that the fluid-firing-style effect shows, one
// per target. A setting of the effect template; lives with its instance. Main loop only.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Node;
}

namespace Skarnvald {

class FluidFiringStyleArrows : public engine::Cloneable<FluidFiringStyleArrows> {
 public:
  std::vector<engine::Weak<engine::Node>> arrows;

  static void RegisterComponentType();

 protected:
  void OnCloned(const engine::CloneMap& map) override;
};

}  // namespace Skarnvald
