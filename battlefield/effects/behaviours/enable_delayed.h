#pragma once
// Switches one object on a short while after the component starts, once. A setting of the
// effect template; lives with its instance. Main loop only.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Node;
}

namespace Skarnvald {

class EnableDelayed : public engine::Cloneable<EnableDelayed> {
 public:
  engine::Weak<engine::Node> objectToEnable;
  float delay = 0.2f;

  static void RegisterComponentType();

 protected:
  void Start() override;
  void OnCloned(const engine::CloneMap& map) override;
};

}  // namespace Skarnvald
