/*
 * Gives each colour preset a fixed integer, which MainButtonConfig's int overloads cast from.
 */
#pragma once

namespace Skarnvald {

enum class MainButtonColorPreset {
  RED = 0,
  BLUE = 1,
  BLACK = 2,
  GOLDEN = 3,
  BLUE_GREY = 4,
  SLANTED_OUTER = 5,
  SLANTED_INNER = 6,
};

}  // namespace Skarnvald
