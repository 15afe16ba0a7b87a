#pragma once
// A horizontal slider from minValue to maxValue: a press or drag over it sets the value
// from the pointer's place along its rectangle (no drag threshold); the fill and the
// handle follow the value.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Slider : public Cloneable<Slider>,
               public PointerDownHandler,
               public DragHandler,
               public InitializePotentialDragHandler {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  bool interactable = true;
  // Stretched from the left edge to the value.
  Weak<Node> fillRect;
  // Placed at the value.
  Weak<Node> handleRect;
  UiEvent<float> onValueChanged;

  float value() const { return value_; }
  // Kept within the range (rounded for whole numbers); raises onValueChanged when it moved.
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float normalizedValue() const;
  void SetNormalizedValue(float n);

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override { eventData.useDragThreshold = false; }
  void OnCloned(const CloneMap& map) override {
    fillRect = map.Remap(fillRect);
    handleRect = map.Remap(handleRect);
  }

 private:
  void Set(float v, bool notify);
  void FollowPointer(const PointerEventData& eventData);
  void UpdateVisuals();
  bool TakesInput() const;
  float value_ = 0;
};

}  // namespace engine
