#pragma once
// An overlay that templates carry; hiding it leaves it as it is.
#include "engine/core/component.h"

namespace Skarnvald {

class OverlayEffect : public engine::Cloneable<OverlayEffect> {
 public:
  void Hide() {}
};

}  // namespace Skarnvald
