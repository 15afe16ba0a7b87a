#pragma once
// Rectangle of a UI node: anchors (fractions of the parent rectangle), pivot, position of
// the pivot relative to the anchors, and size beyond the anchored span.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class RectTransform : public Cloneable<RectTransform> {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition;
  Vector2 sizeDelta{100, 100};

  // Width and height: sizeDelta plus the anchored span of the parent rectangle (the
  // canvas size at the top).
  Vector2 size() const;
  // Anchors at both corners of the parent: the rectangle fills it.
  void Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
  }
};

}  // namespace engine
