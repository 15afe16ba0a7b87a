/*
 * Forwards the engine's begin-drag and drag events to two replaceable callbacks, and drops an
 * event whose callback is empty.
 */
#pragma once
// Hands the drags over its area to whoever listens.
#include <functional>

#include "engine/core/component.h"
#include "engine/ui/pointer_event_data.h"

namespace Skarnvald {

class OnDragEventComponent : public engine::Cloneable<OnDragEventComponent>,
                             public engine::DragHandler,
                             public engine::BeginDragHandler {
 public:
  std::function<void(engine::PointerEventData&)> OnOnDrag, OnOnBeginDrag;

  void OnDrag(engine::PointerEventData& eventData) override {
    // The copy lets a handler reassign or clear OnOnDrag while it runs without destroying the
    // function being executed.
    auto cb = OnOnDrag;
    if (cb) cb(eventData);
  }
  void OnBeginDrag(engine::PointerEventData& eventData) override {
    auto cb = OnOnBeginDrag;
    if (cb) cb(eventData);
  }
};

}  // namespace Skarnvald
