#pragma once
// Turns its node about its local Y by a fixed angle every frame. A setting of the effect
// template; lives with its instance. Main loop only.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Skarnvald {

class SimpleRotateForeverY : public engine::Cloneable<SimpleRotateForeverY> {
 public:
  // Degrees per frame.
  float rotationSpeed = 1;

  static void RegisterComponentType();

 protected:
  void Update() override;
};

}  // namespace Skarnvald
