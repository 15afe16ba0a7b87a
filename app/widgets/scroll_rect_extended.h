#pragma once
// A scroll view whose slow inertia stops at once (no crawling lists) and which reports its
// drags; a caller may switch vertical scrolling off for the length of one drag.
#include <functional>

#include "engine/ui/scroll_rect.h"

namespace Skarnvald {

class ScrollRectExtended : public engine::Cloneable<ScrollRectExtended, engine::ScrollRect> {
 public:
  static constexpr float LOWER_VELOCITY_LIMIT = 75;  // layout units per second

  bool DisableVerticalScrolling() const { return disableVertical_; }
  void DisableVerticalScrolling(bool value) { disableVertical_ = value; }

  std::function<void(engine::PointerEventData&)> OnOnBeginDrag, OnOnDrag, OnOnEndDrag;

  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  bool disableVertical_ = false;
};

}  // namespace Skarnvald
