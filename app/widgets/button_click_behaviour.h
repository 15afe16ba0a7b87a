#pragma once
// Turns the raw pointer events of a pressable control into the program's button events:
// press and release, a click guarded by a short cooldown against double clicks, a drag
// that cancels the click once it moved half a centimetre, and drags handed on to the
// scroll view around the button so a list of buttons still scrolls.
#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/scroll_rect.h"

namespace Skarnvald {

class Swipeable;

class ButtonClickBehaviour : public engine::Cloneable<ButtonClickBehaviour>,
                             public engine::PointerDownHandler,
                             public engine::PointerUpHandler,
                             public engine::PointerEnterHandler,
                             public engine::PointerExitHandler,
                             public engine::DragHandler,
                             public engine::BeginDragHandler,
                             public engine::EndDragHandler,
                             public engine::SelectHandler,
                             public engine::DeselectHandler {
 public:
  static constexpr float ANTI_DOUBLE_CLICK_TIMER = 0.1f;   // seconds
  static constexpr float MAX_DISTANCE_DRAG_CANCEL = 0.5f;  // centimetres

  // The platform button beside it; the one on the same node when not set.
  engine::Weak<engine::Button> buttonComponent;

  // Single handler slots: assigning replaces the handler before.
  std::function<void()> OnButtonClick, OnButtonDown, OnButtonUp, OnMouseOverBegin, OnMouseOverStop, OnSelected,
      OnDeselected;
  std::function<void(engine::PointerEventData&)> OnOnPointerDown, OnOnPointerUp, OnOnDrag;

  bool isInteractable() const { return _isInteractable; }
  void isInteractable(bool value);

  bool antiDoubleClickTimerOn() const { return antiDoubleClickTimerOn_; }
  bool dragThresholdExceeded() const { return dragThresholdExceeded_; }
  float maxDistanceForDragAndClick() const { return maxDistanceForDragAndClick_; }
  engine::ScrollRect* parentScrollRect() const { return parentScrollRect_.Get(); }

  // The first active and enabled scroll view on this node or above; each search runs
  // once per button (later calls give none).
  engine::ScrollRect* FindParentWithActiveScrollRect();
  Swipeable* FindParentWithCustomSwipe();

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnPointerEnter(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  void OnSelect() override;
  void OnDeselect() override;

  void OnCloned(const engine::CloneMap& map) override { buttonComponent = map.Remap(buttonComponent); }

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  bool CooldownTestPasses() const { return _isInteractable && !antiDoubleClickTimerOn_; }
  void OnClick();
  engine::Routine Cooldown();
  static void Raise(const std::function<void()>& slot);
  static void Raise(const std::function<void(engine::PointerEventData&)>& slot, engine::PointerEventData& e);

  bool antiDoubleClickTimerOn_ = false;
  bool _isInteractable = true;
  bool scrollRectSearchDone_ = false;
  bool customSwipeSearchDone_ = false;
  bool dragThresholdExceeded_ = false;
  engine::Vector2 pointerStartPosition_;
  float maxDistanceForDragAndClick_ = 0;
  engine::Weak<engine::ScrollRect> parentScrollRect_;
  bool mouseOver_ = false;
  int mouseOverPointer_ = 0;
};

}  // namespace Skarnvald
