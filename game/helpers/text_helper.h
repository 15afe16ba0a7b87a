#pragma once
// Colours and case formats that labels are set up with.
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace Skarnvald {

enum class TextColor { NONE = 0, WHITE = 1, DARK_BROWN = 2 };

enum class TextFormat { NONE = 0, ALL_CAPS = 1, ALL_LOWER = 2, AaBb = 3 };

class TextHelper {
 public:
  static constexpr engine::Color32 textColorDarkBrown{70, 61, 50, 255};

  // DARK_BROWN gives the dark brown; every other value opaque white.
  static engine::Color32 GetColor(TextColor color);

  // ALL_CAPS / ALL_LOWER / AaBb (every word capitalised); other values unchanged.
  static std::string FormatString(std::string_view input, TextFormat format);

  // Sentence case: the first word and every word after a sentence end capitalised,
  // the rest lower case. Words are split at single blanks.
  static std::string Aabb(std::string_view input);

  // True when the word's last character is one of . : ; ? !
  static bool CheckWordIsEndingSentence(std::string_view word);

  // Unicode-aware case mapping of UTF-8 text (invalid bytes pass through unchanged).
  static std::string ToUpper(std::string_view text);
  static std::string ToLower(std::string_view text);
  // Lower case, then each word's first letter upper case.
  static std::string ToTitleCase(std::string_view text);
};

}  // namespace Skarnvald
