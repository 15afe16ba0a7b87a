#pragma once
// One entry of the battle page's damage log: an own unit dealt damage. The battlefield
// raises it through the engine; the battle core only carries it.
#include <memory>

#include "game/model/damage.h"

namespace Skarnvald {

class Unit;

struct BattleLogData {
  std::shared_ptr<Skarnvald::Unit> Unit;
  Damage::Type DamageType = Damage::Type::NONE;
  int Amount = 0;
};

}  // namespace Skarnvald
