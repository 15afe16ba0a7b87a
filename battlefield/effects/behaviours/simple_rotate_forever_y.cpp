/*
 * Adds a fixed step to its node's local Y angle on each update, so the turning speed follows the
 * frame rate, and registers that step as a template field.
 */
#include "battlefield/effects/behaviours/simple_rotate_forever_y.h"

#include "engine/content/component_registry.h"
#include "engine/core/node.h"

namespace Skarnvald {

void SimpleRotateForeverY::Update() {
  engine::Vector3 e = node()->localEulerAngles();
  e.y += rotationSpeed;
  node()->SetLocalEulerAngles(e);
}

void SimpleRotateForeverY::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<SimpleRotateForeverY>("SimpleRotateForeverY")
      .Field("rotationSpeed", &SimpleRotateForeverY::rotationSpeed);
}

}  // namespace Skarnvald
