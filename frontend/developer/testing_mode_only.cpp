/*
 * Switches its own node off on waking unless the game is in testing mode; it never switches a node
 * on.
 */
#include "frontend/developer/testing_mode_only.h"

#include "app/startup/game_manager.h"
#include "engine/content/component_registry.h"
#include "engine/core/node.h"

namespace Skarnvald {

void TestingModeOnly::Awake() {
  if (!GameManager::IsInTestingMode()) node()->SetActive(false);
}

void TestingModeOnly::RegisterComponentType() {
  engine::ComponentRegistry::Instance().Register<TestingModeOnly>("TestingModeOnly");
}

}  // namespace Skarnvald
