#pragma once
// Something besides the UI that a pointer can hit, asked only where no UI element takes
// the pointer (a 3D scene's colliders seen through a camera). Implementations register
// with PointerInput while enabled and unregister before they go away.
#include "engine/core/math.h"
#include "engine/ui/pointer_event_data.h"

namespace engine {

class PointerRaycaster {
 public:
  virtual ~PointerRaycaster() = default;
  // The nearest hit under the screen point (pixels from the bottom left, converted from
  // pointer units by PointerInput); false for none.
  virtual bool Raycast(Vector2 screenPoint, RaycastResult& hit) = 0;
};

}  // namespace engine
