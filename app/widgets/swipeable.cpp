/*
 * Adds up a press's drag deltas and judges the totals once per frame, reporting at most one swipe
 * per press. A release within the time limit counts as a click if no swipe was reported.
 */
#include "app/widgets/swipeable.h"

#include "engine/core/world.h"
#include "engine/ui/screen_units.h"

namespace Skarnvald {

void Swipeable::OnEnable() {
  swipeTriggerDistance = engine::ScreenUnits::CentimetresToPixels(SWIPE_TRIGGER_DISTANCE_CM);
}

void Swipeable::OnPointerDown(engine::PointerEventData&) {
  totalDragHorizontal = 0;
  totalDragVertical = 0;
  currentTimer = 0;
  isDragging = true;
  swipeTriggered = false;
}

void Swipeable::OnDrag(engine::PointerEventData& eventData) {
  totalDragHorizontal += eventData.delta.x;
  totalDragVertical += eventData.delta.y;
}

void Swipeable::OnPointerUp(engine::PointerEventData&) {
  if (!swipeTriggered && currentTimer < SWIPE_MAX_TIME) {
    auto click = OnClick;
    if (click) click();
  }
  isDragging = false;
}

void Swipeable::Update() {
  if (!isDragging) return;
  currentTimer += engine::Time::deltaTime();
  if (currentTimer > SWIPE_MAX_TIME) return;
  const float d = swipeTriggerDistance;
  SwipeDirection dir;
  // Horizontal is tested first: with a distance of 100, totals of (-140, 140) give LEFT.
  if (totalDragHorizontal > d)
    dir = SwipeDirection::RIGHT;
  else if (totalDragHorizontal < -d)
    dir = SwipeDirection::LEFT;
  else if (totalDragVertical > d)
    dir = SwipeDirection::UP;
  else if (totalDragVertical < -d)
    dir = SwipeDirection::DOWN;
  else
    return;
  // Closed before the callback runs, so later frames cannot report this swipe again and its
  // release is no click.
  isDragging = false;
  swipeTriggered = true;
  auto swipe = OnSwipe;
  if (swipe) swipe(dir);
}

}  // namespace Skarnvald
