#pragma once
// Carries its node straight ahead after a start delay, for ever: the thrown tempest. Back
// at its local origin whenever it is enabled or disabled. A setting of the effect template;
// lives with its instance. Main loop only.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Skarnvald {

class MoveForwardForever : public engine::Cloneable<MoveForwardForever> {
 public:
  float startDelay = 1.1f;
  float movementSpeed = 2;
  float timeAlive = 0;

  // Back to the origin, waiting its start delay again.
  void ResetToPlayAgain();

  static void RegisterComponentType();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
};

}  // namespace Skarnvald
