/*
 * Update first counts frame time into timeAlive and then moves the node along its own forward.
 * Enabling and disabling reset only the position; ResetToPlayAgain also clears timeAlive, which
 * brings the delay back.
 */
#include "battlefield/effects/behaviours/move_forward_forever.h"

#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/core/world.h"

namespace Skarnvald {

void MoveForwardForever::ResetToPlayAgain() {
  timeAlive = 0;
  if (node()) node()->SetLocalPosition({0, 0, 0});
}

void MoveForwardForever::OnEnable() {
  if (node()) node()->SetLocalPosition({0, 0, 0});
}

void MoveForwardForever::OnDisable() {
  if (node()) node()->SetLocalPosition({0, 0, 0});
}

void MoveForwardForever::Update() {
  const float dt = engine::Time::deltaTime();
  // The frame that completes the delay still only waits, and movement starts with the next one.
  if (timeAlive < startDelay) {
    timeAlive += dt;
    return;
  }
  node()->SetPosition(node()->position() + node()->forward() * (movementSpeed * dt));
}

void MoveForwardForever::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<MoveForwardForever>("MoveForwardForever")
      .Field("startDelay", &MoveForwardForever::startDelay)
      .Field("movementSpeed", &MoveForwardForever::movementSpeed);
}

}  // namespace Skarnvald
