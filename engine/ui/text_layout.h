#pragma once
// Laying out a label's text: the rich-text subset the game writes (<color=name|#hex>,
// </color>, <size=N> (also N% and left open), </size>, <b>, </b>, <i>, </i>, <br>, line
// breaks), taken out of the text and turned into per-character records with corner
// colours, and a deterministic width metric (every character, blanks included, advances
// half its font size) so headless tests can measure text. Unknown or broken tags stay
// as text; a closing tag without its opening one is ignored.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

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

class TextLayout {
 public:
  // Share of the font size one character advances in the headless metric.
  static constexpr float kAdvancePerFontSize = 0.5f;

  // The characters of `rich` with tags taken out; each gets the colour of its innermost
  // <color> (with `baseColor`'s alpha multiplied in), else `baseColor`.
  static TextInfo Layout(std::string_view rich, Color32 baseColor, float fontSize);
  // The text as shown, without tags (<br> as a line break).
  static std::string PlainText(std::string_view rich);
  // Width of the longest line.
  static float PreferredWidth(std::string_view rich, float fontSize);
  // A colour by name ("red", "white", ...) or "#RGB", "#RRGGBB", "#RRGGBBAA".
  static bool ParseColor(std::string_view text, Color32& out);
};

}  // namespace engine
