#pragma once
// What the asset manager uses of the effect service: collects the addresses of label "VFX".
#include <functional>

#include "engine/core/routine.h"

namespace Skarnvald {

class IEffectManager {
 public:
  virtual ~IEffectManager() = default;
  // Calls OnComplete once when done, also after its own failures.
  virtual engine::Routine Init(std::function<void()> OnComplete) = 0;
};

}  // namespace Skarnvald
