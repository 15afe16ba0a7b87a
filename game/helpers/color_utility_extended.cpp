/*
 * Converts colours between 8-bit channels, hue-saturation-value and hex text. The functions keep
 * no state and can be called in any order; both directions of the HSV conversion work on floats in
 * 0..1, and Channel brings results back to bytes. Hex text is first brought to six digits, then
 * read in pairs, with red as the visible sign of unreadable text.
 */
#include "game/helpers/color_utility_extended.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"

namespace Skarnvald {

namespace {

// Gives -1 for a character that is no hex digit, which HexToColor uses to stop.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Cuts the fraction off instead of rounding: 0.5 becomes 127.5 and then 127.
std::uint8_t Channel(float v) { return static_cast<std::uint8_t>(std::clamp(static_cast<int>(v * 255.0f), 0, 255)); }

}  // namespace

ColorUtilityExtended::HSV ColorUtilityExtended::ToHSV(engine::Color32 color) {
  const float r = color.r / 255.0f;
  const float g = color.g / 255.0f;
  const float b = color.b / 255.0f;
  const float max = std::max({r, g, b});
  const float min = std::min({r, g, b});
  const float d = max - min;
  // Greys leave here, black included, so the divisions by d and max below never meet zero.
  if (d == 0.0f) return {0.0f, 0.0f, max};
  // The d / 2 term cancels when two deltas are subtracted. For pure blue dr and dg are both 2/3,
  // so the hue is 2/3.
  auto delta = [&](float c) { return ((max - c) / 6.0f + d / 2.0f) / d; };
  const float dr = delta(r);
  const float dg = delta(g);
  const float db = delta(b);
  float h;
  if (r == max)
    h = db - dg;
  else if (g == max)
    h = dr + 1.0f / 3.0f - db;
  else
    h = dg + 2.0f / 3.0f - dr;
  // Hue is a circle: magenta gives 1/2 - 2/3 = -1/6, which wraps to 5/6.
  if (h < 0.0f) h += 1.0f;
  if (h > 1.0f) h -= 1.0f;
  return {h, d / max, max};
}

engine::Color32 ColorUtilityExtended::FromHSV(float h, float s, float v) {
  if (s == 0.0f) {
    const std::uint8_t c = Channel(v);
    return {c, c, c, 255};
  }
  // Hue 1 is the same red as hue 0; times six it would be sector 6, which has no case.
  const float h6 = h == 1.0f ? 0.0f : h * 6.0f;
  const int i = static_cast<int>(h6);  // towards zero
  const float f = h6 - static_cast<float>(i);
  const float p = v * (1.0f - s);
  const float q = v * (1.0f - s * f);
  const float t = v * (1.0f - s * (1.0f - f));
  float r = v, g = v, b = v;
  switch (i) {
    case 0:
      r = v;
      g = t;
      b = p;
      break;
    case 1:
      r = q;
      g = v;
      b = p;
      break;
    case 2:
      r = p;
      g = v;
      b = t;
      break;
    case 3:
      r = p;
      g = q;
      b = v;
      break;
    case 4:
      r = t;
      g = p;
      b = v;
      break;
    case 5:
      r = v;
      g = p;
      b = q;
      break;
    default: break;  // hue outside 0..1
  }
  return {Channel(r), Channel(g), Channel(b), 255};
}

engine::Color ColorUtilityExtended::HexToColor(std::string_view hex) {
  // Needed because the two-argument form would turn empty text into red.
  if (hex.empty()) return engine::Color::white();
  return HexToColor(hex, 255);
}

engine::Color ColorUtilityExtended::HexToColor(std::string_view hex, int alpha) {
  const float a = static_cast<float>(std::clamp(alpha, 0, 255)) / 255.0f;
  std::string_view digits = hex;
  if (!digits.empty() && digits.front() == '#') digits.remove_prefix(1);
  std::string wide;
  if (digits.size() == 3) {
    // Each digit is doubled, so "f80" reads as "ff8800".
    for (char c : digits) wide.append(2, c);
  } else {
    wide = std::string(digits.substr(0, std::min<std::size_t>(digits.size(), 6)));
  }
  int values[6] = {};
  // Four or five digits fail here, as does anything shorter than three.
  bool ok = wide.size() == 6;
  for (std::size_t k = 0; ok && k < 6; ++k) {
    values[k] = HexDigit(wide[k]);
    ok = values[k] >= 0;
  }
  if (!ok) {
    engine::Log::Info("HexToColor: cannot read \"" + std::string(hex) + "\" as a colour; using red");
    return {1.0f, 0.0f, 0.0f, a};
  }
  auto pair = [&](int k) { return static_cast<float>(values[k] * 16 + values[k + 1]) / 255.0f; };
  return {pair(0), pair(2), pair(4), a};
}

}  // namespace Skarnvald
