/*
 * Adds drag callbacks and an inertia cut-off to the engine's scroll view; in each drag handler the
 * base class acts first and the subscriber is told afterwards.
 */
#include "app/widgets/scroll_rect_extended.h"

#include <cmath>

#include "app/device/input_manager.h"

namespace Skarnvald {

namespace {
// Calls a copy, so a callback may replace or clear its own slot while it runs.
void Raise(const std::function<void(engine::PointerEventData&)>& slot, engine::PointerEventData& e) {
  auto copy = slot;
  if (copy) copy(e);
}
}  // namespace

void ScrollRectExtended::Start() { scrollSensitivity = InputManager::ScrollSensitivity(); }

void ScrollRectExtended::Update() {
  if (std::fabs(velocity().y) < LOWER_VELOCITY_LIMIT) StopMovement();
}

void ScrollRectExtended::OnBeginDrag(engine::PointerEventData& eventData) {
  ScrollRect::OnBeginDrag(eventData);
  Raise(OnOnBeginDrag, eventData);
}

void ScrollRectExtended::OnDrag(engine::PointerEventData& eventData) {
  ScrollRect::OnDrag(eventData);
  Raise(OnOnDrag, eventData);
}

void ScrollRectExtended::OnEndDrag(engine::PointerEventData& eventData) {
  ScrollRect::OnEndDrag(eventData);
  Raise(OnOnEndDrag, eventData);
  // Runs after the callback, so vertical is on again even if the callback switched it off, unless
  // the flag is set.
  if (!disableVertical_) vertical = true;
}

}  // namespace Skarnvald
