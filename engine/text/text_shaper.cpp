/*
 * Turns a line of text into positioned glyphs and renders single glyphs to coverage bitmaps. Shape
 * finds the bidirectional levels, cuts the text into runs of one level, face and style, puts the
 * runs in visual order, then shapes them while a pen moves left to right. The face index stored in
 * each glyph refers to the shared FontSet and is what Rasterize expects back. Without fonts, Shape
 * still returns widths and Rasterize returns false.
 */
#include "engine/text/text_shaper.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <algorithm>

#include <fribidi.h>
#include <hb.h>

#include "engine/text/font_set.h"

namespace engine {

namespace {

// The unit handed to HarfBuzz in one call: consecutive characters that share level, face and
// style.
struct Run {
  int begin = 0, end = 0;  // logical character range
  int level = 0;
  int face = 0;
  ShapeStyle style;
};

bool SameStyle(const ShapeStyle& a, const ShapeStyle& b) { return a.size == b.size && a.bold == b.bold; }

bool IsNeutralForFont(char32_t c) { return c == ' ' || c == '\t' || c == 0xA0; }

// Rule L2 of the bidirectional algorithm over whole runs: from the highest level down to
// the lowest odd one, reverse every maximal sequence of runs at that level or above.
void ReorderRuns(std::vector<Run>& runs) {
  if (runs.empty()) return;
  // With no odd level, lowestOdd stays above any real level and the loop below does nothing. For
  // runs A, B, C, D at levels 0, 1, 2, 1, level 2 reverses C alone and level 1 reverses B to D,
  // giving A, D, C, B.
  int highest = 0, lowestOdd = 1000;
  for (const Run& r : runs) {
    highest = std::max(highest, r.level);
    if (r.level % 2) lowestOdd = std::min(lowestOdd, r.level);
  }
  for (int level = highest; level >= lowestOdd && level > 0; --level) {
    std::size_t i = 0;
    while (i < runs.size()) {
      if (runs[i].level < level) {
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j < runs.size() && runs[j].level >= level) ++j;
      std::reverse(runs.begin() + static_cast<std::ptrdiff_t>(i), runs.begin() + static_cast<std::ptrdiff_t>(j));
      i = j;
    }
  }
}

}  // namespace

bool TextShaper::HasFonts() { return !FontSet::Instance().empty(); }

std::u32string TextShaper::ToUtf32(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The high bits of the first byte give the sequence length. A continuation byte matches no
    // pattern and gets 0, so it is replaced and skipped on its own.
    int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
      out.push_back(0xFFFD);  // a stray or cut byte
      ++i;
      continue;
    }
    // The mask strips the length bits from the first byte. For C3 A9 it is 0x1F, leaving 3, and
    // the loop adds the low six bits of A9: 3 * 64 + 0x29 = 0xE9.
    char32_t c = len == 1 ? b : b & (0x7F >> len);
    for (int k = 1; k < len; ++k)
      c = (c << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
    out.push_back(c);
    i += static_cast<std::size_t>(len);
  }
  return out;
}

ShapedLine TextShaper::Shape(std::u32string_view text, ShapeStyle style) {
  return Shape(text, std::vector<ShapeStyle>(text.size(), style));
}

ShapedLine TextShaper::Shape(std::u32string_view text, const std::vector<ShapeStyle>& styles) {
  ShapedLine line;
  const int n = static_cast<int>(text.size());
  line.advances.assign(text.size(), 0.0f);
  if (n == 0) return line;
  auto styleAt = [&](int i) {
    // Characters past the end of `styles` get the default style, so a short vector is allowed.
    return static_cast<std::size_t>(i) < styles.size() ? styles[static_cast<std::size_t>(i)] : ShapeStyle{};
  };
  FontSet& fonts = FontSet::Instance();
  if (fonts.empty()) {
    float x = 0;
    for (int i = 0; i < n; ++i) {
      // At size 36 each character advances 18. The line has a width and advances but no glyphs,
      // and rtl stays false.
      const float a = styleAt(i).size * kFallbackAdvance;
      line.advances[static_cast<std::size_t>(i)] = a;
      x += a;
    }
    line.width = x;
    return line;
  }

  // Bidirectional levels.
  std::vector<FriBidiChar> chars(text.begin(), text.end());
  std::vector<FriBidiCharType> types(text.size());
  std::vector<FriBidiBracketType> brackets(text.size());
  std::vector<FriBidiLevel> levels(text.size());
  fribidi_get_bidi_types(chars.data(), n, types.data());
  fribidi_get_bracket_types(chars.data(), n, types.data(), brackets.data());
  // FRIBIDI_PAR_ON asks for the direction to be taken from the text; the call writes the resolved
  // direction back into `dir`. If it fails, all levels become 0 and the line is laid out left to
  // right.
  FriBidiParType dir = FRIBIDI_PAR_ON;
  if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &dir, levels.data()))
    std::fill(levels.begin(), levels.end(), FriBidiLevel{0});
  line.rtl = FRIBIDI_IS_RTL(dir);
  // Mirrored brackets in right-to-left runs.
  for (int i = 0; i < n; ++i) {
    FriBidiChar m;
    if (levels[static_cast<std::size_t>(i)] % 2 && fribidi_get_mirror_char(chars[static_cast<std::size_t>(i)], &m))
      chars[static_cast<std::size_t>(i)] = m;
  }

  // Runs of one level, style and face; blanks keep the face before them.
  std::vector<Run> runs;
  int lastFace = -1;
  for (int i = 0; i < n; ++i) {
    const ShapeStyle st = styleAt(i);
    // A blank reuses the previous face so that a space between two words of a fallback font does
    // not split the run. A blank at the start of the line has no face before it and is looked up
    // normally.
    int face = IsNeutralForFont(text[static_cast<std::size_t>(i)]) && lastFace >= 0
                   ? lastFace
                   : fonts.FaceFor(text[static_cast<std::size_t>(i)], st.bold);
    lastFace = face;
    const int level = levels[static_cast<std::size_t>(i)];
    if (!runs.empty() && runs.back().level == level && runs.back().face == face && SameStyle(runs.back().style, st)) {
      runs.back().end = i + 1;
    } else {
      runs.push_back({i, i + 1, level, face, st});
    }
  }
  ReorderRuns(runs);

  hb_buffer_t* buf = hb_buffer_create();
  float x = 0;
  for (const Run& r : runs) {
    const FontSet::Face& face = fonts.face(r.face);
    hb_buffer_clear_contents(buf);
    // The whole line is passed with the run's range, not just the run, so that HarfBuzz sees the
    // neighbouring characters as context and reports clusters as indices into the full text.
    hb_buffer_add_utf32(buf, reinterpret_cast<const std::uint32_t*>(chars.data()), n, static_cast<unsigned>(r.begin),
                        r.end - r.begin);
    // Must be set before the guess, which fills in only unset properties; that way the
    // bidirectional level decides the direction and only script and language are guessed.
    hb_buffer_set_direction(buf, r.level % 2 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_guess_segment_properties(buf);
    hb_shape(face.hbFont, buf, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
    // Converts design units to font-size units: an advance of 1024 at 2048 units per em and size
    // 36 becomes 18.
    const float scale = r.style.size / static_cast<float>(face.unitsPerEm);
    for (unsigned g = 0; g < count; ++g) {
      ShapedGlyph sg;
      sg.face = r.face;
      sg.glyph = info[g].codepoint;
      sg.cluster = static_cast<int>(info[g].cluster);
      sg.size = r.style.size;
      sg.advance = static_cast<float>(pos[g].x_advance) * scale;
      sg.x = x + static_cast<float>(pos[g].x_offset) * scale;
      sg.y = static_cast<float>(pos[g].y_offset) * scale;
      x += sg.advance;
      // Several glyphs of one cluster add up here, and the later characters of a ligature keep 0.
      if (sg.cluster >= 0 && sg.cluster < n) line.advances[static_cast<std::size_t>(sg.cluster)] += sg.advance;
      line.glyphs.push_back(sg);
    }
  }
  hb_buffer_destroy(buf);
  line.width = x;
  return line;
}

bool GlyphRasterizer::Rasterize(int faceIndex, std::uint32_t glyph, int pixelSize, GlyphBitmap& out) {
  FontSet& fonts = FontSet::Instance();
  if (fonts.empty() || faceIndex < 0 || faceIndex >= static_cast<int>(fonts.faces().size()) || pixelSize <= 0)
    return false;
  FT_Face face = fonts.face(faceIndex).ftFace;
  // The face is shared and keeps its last size, so it is set on each call. Width 0 means the same
  // as the height.
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
  if (FT_Load_Glyph(face, glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return false;
  const FT_Bitmap& bm = face->glyph->bitmap;
  out.width = static_cast<int>(bm.width);
  out.height = static_cast<int>(bm.rows);
  out.left = face->glyph->bitmap_left;
  out.top = face->glyph->bitmap_top;
  // `pitch` is the byte distance between source rows and can exceed the width, so pixels are
  // copied into a tightly packed array. A glyph without ink, such as a space, gives an empty
  // bitmap and still succeeds.
  out.coverage.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x)
      out.coverage[static_cast<std::size_t>(y * out.width + x)] = bm.buffer[y * bm.pitch + x];
  return true;
}

}  // namespace engine
