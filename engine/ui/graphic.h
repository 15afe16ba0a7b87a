#pragma once
// Base of drawn UI elements: colour and whether pointer hit-testing sees it.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Graphic : public Component {
 public:
  Color color() const { return color_; }
  void SetColor(Color c) {
    if (c == color_) return;
    color_ = c;
    MarkNodeChanged();
  }
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool v) { raycastTarget_ = v; }
  // Drawn at all: enabled, in the active hierarchy, and neither its colour nor its
  // groups fully transparent.
  bool IsVisible() const;
  // Alpha after the canvas groups above it.
  float EffectiveAlpha() const;

 private:
  Color color_ = Color::white();
  bool raycastTarget_ = true;
};

}  // namespace engine
