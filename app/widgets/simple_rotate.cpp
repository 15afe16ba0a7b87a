/*
 * Turns its node either by elapsed time or by a fixed angle whenever a timer fills, using a unit
 * vector that Start derives from the chosen axis, so a later change of axis alone has no effect.
 */
#include "app/widgets/simple_rotate.h"

#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/core/world.h"

namespace Skarnvald {

void SimpleRotate::Start() {
  switch (axis) {
    case RotationAxis::X: rotationAxis = {1, 0, 0}; break;
    case RotationAxis::Y: rotationAxis = {0, 1, 0}; break;
    case RotationAxis::Z: rotationAxis = {0, 0, 1}; break;
  }
}

void SimpleRotate::Step() { node()->Rotate(rotationAxis * degreesPerStep); }

void SimpleRotate::Update() {
  const float dt = engine::Time::deltaTime();
  if (stepRotate) {
    // Tested before the timer advances: with frames of 0.25 s and a stepTime of 1, four frames
    // fill it and the fifth steps.
    if (timer >= stepTime) {
      Step();
      timer = 0;
    } else {
      timer += dt;
    }
    return;
  }
  node()->Rotate(rotationAxis * (dt * rotationSpeed));
}

void SimpleRotate::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<SimpleRotate>("SimpleRotate")
      .Field("axis", &SimpleRotate::axis)
      .Field("rotationSpeed", &SimpleRotate::rotationSpeed)
      .Field("stepRotate", &SimpleRotate::stepRotate)
      .Field("degreesPerStep", &SimpleRotate::degreesPerStep)
      .Field("stepTime", &SimpleRotate::stepTime)
      .EnabledField();
}

}  // namespace Skarnvald
