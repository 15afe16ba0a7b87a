#pragma once
// Shaping one line of styled text: FriBiDi finds the bidirectional levels (paragraph
// direction from the first strong character) and HarfBuzz shapes each run of one level,
// style and font, so Arabic joins and right-to-left runs read right to left. Positions
// come from the fonts' design units scaled by the font size, independent of any pixel
// resolution, so a width measured headless is the width drawn.
//
// Main loop only (see FontSet).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ShapedGlyph {
  int face = 0;
  std::uint32_t glyph = 0;
  float x = 0;  // pen position from the line's left edge, in font-size units
  float y = 0;  // offset up from the baseline
  float advance = 0;
  float size = 0;   // font size it was shaped at
  int cluster = 0;  // index of the first input character it shows
};

struct ShapedLine {
  std::vector<ShapedGlyph> glyphs;  // visual order, left to right
  float width = 0;
  bool rtl = false;  // the paragraph direction
  // Per input character, the advance it contributes (a ligature's to its first
  // character), for breaking lines.
  std::vector<float> advances;
};

struct ShapeStyle {
  float size = 36;
  bool bold = false;
};

class TextShaper {
 public:
  // True when fonts were found; otherwise widths use `fallbackAdvance` per character and
  // no glyphs are produced.
  static bool HasFonts();
  static constexpr float kFallbackAdvance = 0.5f;

  // One line (no line breaks inside), a style per character.
  static ShapedLine Shape(std::u32string_view text, const std::vector<ShapeStyle>& styles);
  static ShapedLine Shape(std::u32string_view text, ShapeStyle style);

  static std::u32string ToUtf32(std::string_view utf8);
};

// A glyph's coverage at a pixel size, for an atlas.
struct GlyphBitmap {
  int width = 0, height = 0;
  int left = 0, top = 0;               // from the pen position: right, and up to the top row
  std::vector<std::uint8_t> coverage;  // width * height, rows top first
};

class GlyphRasterizer {
 public:
  static bool Rasterize(int face, std::uint32_t glyph, int pixelSize, GlyphBitmap& out);
};

}  // namespace engine
