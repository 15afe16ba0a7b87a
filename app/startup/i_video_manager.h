#pragma once
// What the asset manager uses of the video service: collects the addresses of label "Video".
#include <functional>

#include "engine/core/routine.h"

namespace Skarnvald {

class IVideoManager {
 public:
  virtual ~IVideoManager() = default;
  // Calls OnComplete once when done, also after its own failures.
  virtual engine::Routine Init(std::function<void()> OnComplete) = 0;
};

}  // namespace Skarnvald
