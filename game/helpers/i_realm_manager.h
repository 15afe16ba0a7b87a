#pragma once
// What the asset manager uses of the realm service: collects the addresses of label "Realm".
#include <functional>

#include "engine/core/routine.h"

namespace Skarnvald {

class IRealmManager {
 public:
  virtual ~IRealmManager() = default;
  // Calls OnComplete once when done, also after its own failures.
  virtual engine::Routine Init(std::function<void()> OnComplete) = 0;
};

}  // namespace Skarnvald
