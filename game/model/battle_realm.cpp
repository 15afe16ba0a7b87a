/*
 * Enters the realm component, its two fields and its subclass in the shared registry by name.
 */
#include "game/model/battle_realm.h"

#include "engine/content/component_registry.h"

namespace Skarnvald {

void BattleRealm::RegisterComponentType() {
  auto& registry = engine::ComponentRegistry::Instance();
  registry.Register<BattleRealm>("BattleRealm")
      .Field("captainPositionTransforms", &BattleRealm::captainPositionTransforms)
      .Field("cameraDefaultColor", &BattleRealm::cameraDefaultColor);
  registry.Register<Ostrel_BattleRealm>("Ostrel_BattleRealm");
  // The subclass registers no fields of its own; this ties it to the base's entry.
  registry.Extend<Ostrel_BattleRealm>("Ostrel_BattleRealm", "BattleRealm");
}

}  // namespace Skarnvald
