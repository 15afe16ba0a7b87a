#pragma once
// Colour conversions: HSV to and from 8-bit colours, and hex texts to colours.
#include <string_view>

#include "engine/core/math.h"

namespace Skarnvald {

class ColorUtilityExtended {
 public:
  struct HSV {
    float h = 0.0f;
    float s = 0.0f;
    float v = 0.0f;
  };

  // Hue, saturation and value in 0..1; alpha is ignored.
  static HSV ToHSV(engine::Color32 color);
  // Alpha 255; a hue outside 0..1 gives grey at value v.
  static engine::Color32 FromHSV(float h, float s, float v);

  // Opaque white for the empty text; otherwise HexToColor(hex, 255).
  static engine::Color HexToColor(std::string_view hex);
  // "#rrggbb", "rrggbb", "#rgb" or "rgb" (either case; characters after the sixth digit
  // ignored). Unreadable text gives red with `alpha` and one information line in the log.
  static engine::Color HexToColor(std::string_view hex, int alpha);
};

}  // namespace Skarnvald
