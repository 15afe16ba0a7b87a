/*
 * Turns pointer presses and drags into a value and places the fill and handle to match. Both
 * pointer handlers go through FollowPointer, which maps the position to a fraction of the width.
 * SetNormalizedValue scales that to the range, and Set bounds and stores it, updates the visuals
 * and only then notifies.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/node.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/rect_transform.h"

namespace engine {

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f)); }

void Slider::Set(float v, bool notify) {
  // Sorted because std::clamp needs lo <= hi, while minValue may be the larger of the two.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (!std::isfinite(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  const bool changed = v != value_;
  value_ = v;
  // Runs for an unchanged value too, so setting it again refreshes the visuals after a range
  // change.
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
  const float n = normalizedValue();
  if (Node* f = fillRect.Get())
    if (auto* r = f->GetComponent<RectTransform>()) {
      r->anchorMin.x = 0;
      r->anchorMax.x = n;
    }
  if (Node* h = handleRect.Get())
    if (auto* r = h->GetComponent<RectTransform>()) r->anchorMin.x = r->anchorMax.x = n;
}

bool Slider::TakesInput() const {
  return isActiveAndEnabled() && interactable && CanvasGroup::EffectiveInteractable(*node());
}

void Slider::FollowPointer(const PointerEventData& eventData) {
  if (!TakesInput()) return;
  const UiRect rect = PointerRouter::ScreenRect(*node());
  const float width = rect.size().x;
  if (width <= 0) return;
  // With a left edge at 100 and a width of 200, a pointer at 150 gives 0.25.
  SetNormalizedValue((eventData.position.x - rect.min.x) / width);
}

void Slider::OnPointerDown(PointerEventData& eventData) { FollowPointer(eventData); }

void Slider::OnDrag(PointerEventData& eventData) { FollowPointer(eventData); }

}  // namespace engine
