#pragma once
// Model scales of units and captains on the board and in interface views, and their
// vertical offset in interface views. Fixed tables; any unknown type gives 1.0 (scales)
// or 0 (offsets).
#include "game/model/captain.h"
#include "game/model/unit.h"

namespace Skarnvald {

class ModelScaleConfig {
 public:
  static float GetUnitModelScale(Unit::UnitType type);
  static float GetUnitModelUIScale(Unit::UnitType type);
  static float GetUnitVerticalOffsetUI(Unit::UnitType type);
  static float GetCaptainModelScale(Captain::CaptainType type);
  static float GetCaptainModelUIScale(Captain::CaptainType type);
  static float GetCaptainVerticalOffsetUI(Captain::CaptainType type);
};

}  // namespace Skarnvald
