/*
 * Supplies the screen density, putting the fallback in place of an infinite, NaN, zero or negative
 * reading.
 */
#include "engine/ui/screen_units.h"

#include <cmath>

#include "engine/core/device_info.h"

namespace engine {

float ScreenUnits::Dpi(float reported) { return std::isfinite(reported) && reported > 0 ? reported : kFallbackDpi; }

float ScreenUnits::Dpi() { return Dpi(DeviceInfo::ScreenDpi()); }

}  // namespace engine
