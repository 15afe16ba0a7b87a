/*
 * Moves a content rectangle within a view by drags, the wheel and a step each frame. Each of these
 * works out a wished position, corrects it with CalculateOffset as movementType demands and passes
 * it to SetContentPosition, which alone writes the position and notifies listeners. Dragging also
 * builds up velocity_, which LateUpdate uses to coast after release and, for elastic movement, to
 * spring back from beyond an edge. LateUpdate moves nothing while dragging_ is set, so the pointer
 * and the spring never compete.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

float Axis(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
float& AxisRef(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

// Eases towards `target` like a critically damped spring; `currentVelocity` carries the motion
// between calls, so the caller must keep it.
float ScrollRect::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float deltaTime) {
  if (deltaTime <= 0) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // Never overshoot the target.
  if ((target - current > 0) == (out > target)) {
    out = target;
    currentVelocity = 0;
  }
  return out;
}

// Turns the distance pulled past an edge into the smaller distance shown. With a view of 400, a
// pull of 100 shows about 48 and one of 400 about 142; the result never reaches the view size.
float ScrollRect::RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  const float sign = overStretching < 0 ? -1.0f : 1.0f;
  return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * sign;
}

Node* ScrollRect::ViewNode() const {
  if (Node* v = viewport.Get()) return v;
  return node();
}

Vector2 ScrollRect::ContentPosition() const {
  Node* c = content.Get();
  auto* r = c ? c->GetComponent<RectTransform>() : nullptr;
  return r ? r->anchoredPosition : Vector2{};
}

void ScrollRect::SetContentPosition(Vector2 position) {
  Node* c = content.Get();
  auto* r = c ? c->GetComponent<RectTransform>() : nullptr;
  if (!r) return;
  if (!horizontal) position.x = r->anchoredPosition.x;
  if (!vertical) position.y = r->anchoredPosition.y;
  // LateUpdate can come here with an unchanged position; returning early keeps listeners from
  // being called for nothing.
  if (position == r->anchoredPosition) return;
  r->anchoredPosition = position;
  onValueChanged.Invoke(Vector2{horizontalNormalizedPosition(), verticalNormalizedPosition()});
}

UiRect ScrollRect::ViewBounds() const {
  Node* v = ViewNode();
  return v ? PointerRouter::ScreenRect(*v) : UiRect{};
}

UiRect ScrollRect::ContentBounds() const {
  Node* c = content.Get();
  if (!c) return {};
  UiRect b = PointerRouter::ScreenRect(*c);
  // A content smaller than the view counts as view-sized around its pivot.
  const UiRect view = ViewBounds();
  auto* r = c->GetComponent<RectTransform>();
  const Vector2 pivot = r ? r->pivot : Vector2{0.5f, 0.5f};
  for (int axis = 0; axis < 2; ++axis) {
    const float excess = Axis(view.size(), axis) - Axis(b.size(), axis);
    // The missing size is shared out by pivot: content 150 high in a 400 high view with pivot y 1
    // grows 250 downwards and keeps its top.
    if (excess > 0) {
      AxisRef(b.min, axis) -= excess * Axis(pivot, axis);
      AxisRef(b.max, axis) += excess * (1 - Axis(pivot, axis));
    }
  }
  return b;
}

// Returns what must be added to `delta` to close a gap between content and view. If the view's top
// is at 700 and the moved content's top at 650, y is 50. ContentBounds is at least view-sized, so
// an axis never has gaps at both ends.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted || !content.Get()) return offset;
  const UiRect view = ViewBounds();
  UiRect b = ContentBounds();
  b.min = b.min + delta;
  b.max = b.max + delta;
  if (horizontal) {
    if (b.min.x > view.min.x)
      offset.x = view.min.x - b.min.x;
    else if (b.max.x < view.max.x)
      offset.x = view.max.x - b.max.x;
  }
  if (vertical) {
    if (b.max.y < view.max.y)
      offset.y = view.max.y - b.max.y;
    else if (b.min.y > view.min.y)
      offset.y = view.min.y - b.min.y;
  }
  return offset;
}

float ScrollRect::NormalizedPosition(int axis) const {
  const UiRect view = ViewBounds(), b = ContentBounds();
  const float range = Axis(b.size(), axis) - Axis(view.size(), axis);
  // With nothing to scroll the division is impossible, so the answer is one end or the other.
  if (range <= 0) return Axis(view.min, axis) > Axis(b.min, axis) ? 1.0f : 0.0f;
  return (Axis(view.min, axis) - Axis(b.min, axis)) / range;
}

void ScrollRect::SetNormalizedPosition(int axis, float value) {
  const UiRect view = ViewBounds(), b = ContentBounds();
  const float range = Axis(b.size(), axis) - Axis(view.size(), axis);
  Vector2 p = ContentPosition();
  // Shifts the content so that its lower edge lies value * range before the view's: 0 lines up the
  // left or bottom edges, 1 the right or top.
  AxisRef(p, axis) += Axis(view.min, axis) - value * range - Axis(b.min, axis);
  SetContentPosition(p);
}

// A press stops a coasting list even if no drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {0, 0}; }

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  if (!isActiveAndEnabled()) return;
  pointerStart_ = eventData.position;
  contentStart_ = ContentPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  if (!dragging_ || !isActiveAndEnabled()) return;
  // Measured from the start of the drag, not the last event, so the rubber resistance is not
  // applied on top of itself.
  Vector2 position = contentStart_ + (eventData.position - pointerStart_);
  const Vector2 offset = CalculateOffset(position - ContentPosition());
  // This puts the content exactly at the edge; elastic movement then lets it out again by the
  // reduced distance.
  position = position + offset;
  if (movementType == MovementType::Elastic) {
    const Vector2 view = ViewBounds().size();
    if (offset.x != 0) position.x -= RubberDelta(offset.x, view.x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, view.y);
  }
  SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& eventData) {
  if (!isActiveAndEnabled()) return;
  Vector2 delta = eventData.scrollDelta;
  delta.y = -delta.y;
  if (vertical && !horizontal) {
    // A list that scrolls one way also obeys the wheel's other axis when that one moved more.
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  Vector2 position = ContentPosition() + delta * scrollSensitivity;
  if (movementType == MovementType::Clamped) position = position + CalculateOffset(position - ContentPosition());
  scrolling_ = true;
  SetContentPosition(position);
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  scrolling_ = false;
  velocity_ = {0, 0};
  // Forgets prevPosition_, so a move made while disabled does not count as drag speed later.
  hasPrev_ = false;
}

void ScrollRect::LateUpdate() {
  if (!content.Get()) return;
  const float dt = Time::unscaledDeltaTime();
  const Vector2 offset = CalculateOffset({0, 0});
  if (!dragging_ && dt > 0 && (offset != Vector2{0, 0} || velocity_ != Vector2{0, 0})) {
    Vector2 position = ContentPosition();
    for (int axis = 0; axis < 2; ++axis) {
      float& v = AxisRef(velocity_, axis);
      if (movementType == MovementType::Elastic && Axis(offset, axis) != 0) {
        float speed = v;
        // In a frame with wheel input the spring is three times slower, so it does not fight the
        // wheel.
        const float smooth = scrolling_ ? elasticity * 3 : elasticity;
        AxisRef(position, axis) =
            SmoothDamp(Axis(position, axis), Axis(position, axis) + Axis(offset, axis), speed, smooth, dt);
        if (std::fabs(speed) < 1) speed = 0;
        v = speed;
      } else if (inertia) {
        // Raising the rate to `dt` makes the slowdown independent of frame rate: after one second
        // that share of the speed is left.
        v *= std::pow(decelerationRate, dt);
        if (std::fabs(v) < 1) v = 0;
        AxisRef(position, axis) += v * dt;
      } else {
        v = 0;
      }
    }
    if (movementType == MovementType::Clamped) position = position + CalculateOffset(position - ContentPosition());
    SetContentPosition(position);
  }
  if (dragging_ && inertia && dt > 0 && hasPrev_) {
    const Vector2 fresh = (ContentPosition() - prevPosition_) * (1.0f / dt);
    // Blends in the new speed to smooth out uneven pointer steps: at 60 frames a second each frame
    // counts for a sixth.
    velocity_ = Vector2::Lerp(velocity_, fresh, dt * 10);
  }
  if (!horizontal) velocity_.x = 0;
  if (!vertical) velocity_.y = 0;
  prevPosition_ = ContentPosition();
  hasPrev_ = true;
  scrolling_ = false;
}

}  // namespace engine
