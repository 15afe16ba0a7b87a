#pragma once
// The developer menu of the battle page adds units to a sandbox battle by content
// address through these hooks; the engine assigns them when a sandbox battle starts.
#include <functional>
#include <string>

#include "engine/core/math.h"

namespace Skarnvald {

struct DebugModeUnitHooks {
  static inline std::function<void(const std::string& unitAddress)> OnUnitAddressAddedToBench;
  static inline std::function<void(const std::string& unitAddress, engine::Vector2 boardPosition)>
      OnUnitAddressAddedToBoard;
};

}  // namespace Skarnvald
