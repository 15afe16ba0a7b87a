#pragma once
// Swipe detector: a press that moves more than a centimetre within half a second is a
// swipe in the direction it moved most clearly (horizontal first); a press released
// within half a second without a swipe is a click. Other components may feed it their
// pointer events (OnPointerDown, OnDrag, OnPointerUp).
#include <functional>

#include "engine/core/component.h"
#include "engine/ui/pointer_event_data.h"

namespace Skarnvald {

class Swipeable : public engine::Cloneable<Swipeable>,
                  public engine::PointerDownHandler,
                  public engine::DragHandler,
                  public engine::PointerUpHandler {
 public:
  enum class SwipeDirection { LEFT = 0, RIGHT = 1, UP = 2, DOWN = 3 };

  // A swipe must travel this far, whatever the screen's density.
  static constexpr float SWIPE_TRIGGER_DISTANCE_CM = 1.0f;
  // Presses longer than this are neither swipes nor clicks.
  static constexpr float SWIPE_MAX_TIME = 0.5f;

  std::function<void(SwipeDirection)> OnSwipe;
  std::function<void()> OnClick;

  float swipeTriggerDistance = 0;  // pixels, set when enabled
  float totalDragHorizontal = 0;
  float totalDragVertical = 0;
  float currentTimer = 0;
  bool isDragging = false;
  bool swipeTriggered = false;

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;

 protected:
  void OnEnable() override;
  void Update() override;
};

}  // namespace Skarnvald
