#pragma once
// Physical distances on the screen. Devices that report no density (0, negative or not a
// number) are taken to have a common phone density, so distances stay finite and
// non-zero.
namespace engine {

class ScreenUnits {
 public:
  static constexpr float kFallbackDpi = 160;
  static constexpr float kCentimetresPerInch = 2.54f;

  // The device's dots per inch, or the fallback.
  static float Dpi();
  static float Dpi(float reported);
  static float CentimetresToPixels(float centimetres) { return centimetres * Dpi() / kCentimetresPerInch; }
  static float CentimetresToPixels(float centimetres, float reportedDpi) {
    return centimetres * Dpi(reportedDpi) / kCentimetresPerInch;
  }
};

}  // namespace engine
