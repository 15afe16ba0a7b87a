#pragma once
// Laying out a label's text: the rich-text subset the game writes (<color=name|#hex>,
// </color> and </color=name>, <size=N> (also N% and left open), </size>, <b>, </b>, <i>,
// </i>, <br>, line breaks), taken out of the text and turned into per-character records with corner
// colours, and the shaped metric (engine/text: the fonts' own advances, Arabic joined,
// right-to-left runs reordered) that the desktop backend draws with, so a width measured
// headless is the width on screen. Without fonts every character advances half its font
// size. Unknown or broken tags stay as text; a closing tag without its opening one is
// ignored.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/text/text_shaper.h"

namespace engine {

struct CharacterInfo {
  std::string character;  // one UTF-8 code point
  bool isVisible = true;  // false for blanks and line breaks
  int lineNumber = 0;
  float fontSize = 0;
  float advance = 0;
  bool bold = false;
  std::array<Color32, 4> vertexColors{};  // bottom left, top left, top right, bottom right
};

struct TextInfo {
  std::vector<CharacterInfo> characterInfo;
  int characterCount() const { return static_cast<int>(characterInfo.size()); }
  int lineCount = 0;
};

// A label's text arranged in its rectangle: lines wrapped at blanks to the width, each
// shaped, in the order they stack from the top.
struct ArrangedLine {
  ShapedLine shaped;
  std::vector<Color32> colors;  // per character of the line (ShapedGlyph::cluster)
  std::u32string text;
  float size = 0;  // the largest font size on the line
};

struct ArrangedText {
  std::vector<ArrangedLine> lines;
  float width = 0;     // of the widest line
  float height = 0;    // lines times their line heights
  float fontSize = 0;  // the size used (smaller than asked when best fit shrank it)
};

class TextLayout {
 public:
  // Share of the font size one character advances when no fonts are installed.
  static constexpr float kAdvancePerFontSize = TextShaper::kFallbackAdvance;
  // Line height per font size.
  static constexpr float kLineSpacing = 1.2f;

  // The characters of `rich` with tags taken out; each gets the colour of its innermost
  // <color> (with `baseColor`'s alpha multiplied in), else `baseColor`.
  static TextInfo Layout(std::string_view rich, Color32 baseColor, float fontSize);
  // The text as shown, without tags (<br> as a line break).
  static std::string PlainText(std::string_view rich);
  // Width of the longest line.
  static float PreferredWidth(std::string_view rich, float fontSize);
  // Lines broken at line breaks and, when `wrapWidth` > 0, at blanks so each fits in it
  // (a word longer than the width stays whole). With `bestFitMin` > 0 the font size
  // shrinks in steps, down to that size, until the text fits `boxHeight` (and no word
  // overflows the width).
  static ArrangedText Arrange(std::string_view rich, Color32 baseColor, float fontSize, float wrapWidth,
                              float boxHeight = 0, float bestFitMin = 0);
  // A colour by name ("red", "white", ...) or "#RGB", "#RRGGBB", "#RRGGBBAA".
  static bool ParseColor(std::string_view text, Color32& out);
};

}  // namespace engine
