#pragma once
// Sizes its node's canvas for the screen: the canvas keeps the reference resolution's
// width (match 0), height (match 1) or a blend in between (logarithmic, as the scale is
// a ratio), and the other side follows the screen's aspect. One canvas unit is then
// scaleFactor() screen pixels. Applied when it wakes and at every LateUpdate, so a
// resize or rotation reaches the layout in the same frame.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class CanvasScaler : public Cloneable<CanvasScaler> {
 public:
  Vector2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0;

  // Screen pixels per canvas unit for a screen size.
  static float ScaleFactorFor(Vector2 screen, Vector2 reference, float match);
  float scaleFactor() const;
  // Sets the canvas's size from the device's screen.
  void Apply();

 protected:
  void Awake() override { Apply(); }
  void LateUpdate() override { Apply(); }
};

}  // namespace engine
