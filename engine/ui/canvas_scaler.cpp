/*
 * Derives a canvas size from the screen size, so that canvas units times the scale factor give
 * screen pixels. Without a canvas or a usable screen size, Apply leaves everything as it was.
 */
#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/device_info.h"
#include "engine/core/node.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {
Vector2 Screen() {
  return {static_cast<float>(DeviceInfo::ScreenWidth()), static_cast<float>(DeviceInfo::ScreenHeight())};
}
}  // namespace

float CanvasScaler::ScaleFactorFor(Vector2 screen, Vector2 reference, float match) {
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
  const float m = std::clamp(match, 0.0f, 1.0f);
  // Blending the logarithms gives a geometric mean: width ratio 2 and height ratio 1 at match 0.5
  // give 2^0.5, about 1.41, not 1.5.
  const float logWidth = std::log2(screen.x / reference.x);
  const float logHeight = std::log2(screen.y / reference.y);
  return std::exp2(logWidth + (logHeight - logWidth) * m);
}

float CanvasScaler::scaleFactor() const { return ScaleFactorFor(Screen(), referenceResolution, matchWidthOrHeight); }

void CanvasScaler::Apply() {
  Node* n = node();
  if (!n) return;
  auto* canvas = n->GetComponent<Canvas>();
  if (!canvas) return;
  const Vector2 screen = Screen();
  if (screen.x <= 0 || screen.y <= 0) return;
  const float scale = scaleFactor();
  canvas->size = {screen.x / scale, screen.y / scale};
}

}  // namespace engine
