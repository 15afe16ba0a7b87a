#pragma once
// The realm content of the battle scene: where the captains stand and the camera's
// clear colour. Loaded by address with the battlefield.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/object.h"

namespace Skarnvald {

class BattleRealm : public engine::Cloneable<BattleRealm> {
 public:
  std::vector<engine::Weak<engine::Node>> captainPositionTransforms;
  engine::Color cameraDefaultColor;

  virtual void OnBattleStart() {}

  // Makes "BattleRealm" and "Ostrel_BattleRealm" (with both fields) known to templates.
  static void RegisterComponentType();

  void OnCloned(const engine::CloneMap& map) override {
    for (auto& t : captainPositionTransforms) t = map.Remap(t);
  }
};

// The one realm (OSTREL).
class Ostrel_BattleRealm : public engine::Cloneable<Ostrel_BattleRealm, BattleRealm> {};

}  // namespace Skarnvald
