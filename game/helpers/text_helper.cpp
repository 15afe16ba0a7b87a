/*
 * Maps the case of UTF-8 text and picks label colours. The case functions share Transform, which
 * decodes one code point at a time, tracks whether it is inside a word and encodes what the given
 * mapping returns. FormatString chooses among them, while Aabb builds sentence case on top of
 * ToLower and ToTitleCase.
 */
#include "game/helpers/text_helper.h"

#include <vector>

#include <locale.h>
#include <wctype.h>

#include "engine/core/utf8.h"

namespace Skarnvald {

namespace {

// Case mapping follows the C.UTF-8 locale's Unicode tables; without it only ASCII maps.
locale_t CaseLocale() {
  // Created once, on first use, and kept for the life of the program. newlocale returns null when
  // the locale is not installed, which the callers test before choosing the ASCII rules.
  static locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  return loc;
}

char32_t MapUpper(char32_t cp) {
  if (locale_t loc = CaseLocale()) return static_cast<char32_t>(towupper_l(static_cast<wint_t>(cp), loc));
  return (cp >= 'a' && cp <= 'z') ? cp - 32 : cp;
}

char32_t MapLower(char32_t cp) {
  if (locale_t loc = CaseLocale()) return static_cast<char32_t>(towlower_l(static_cast<wint_t>(cp), loc));
  return (cp >= 'A' && cp <= 'Z') ? cp + 32 : cp;
}

bool IsLetterOrDigit(char32_t cp) {
  if (locale_t loc = CaseLocale()) return iswalnum_l(static_cast<wint_t>(cp), loc) != 0;
  return (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') || (cp >= '0' && cp <= '9');
}

// Applies `map` to every code point; `map` also sees whether a word starts here.
template <typename Map>
std::string Transform(std::string_view text, Map map) {
  std::string out;
  out.reserve(text.size());
  bool inWord = false;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t start = i;
    char32_t cp = 0;
    // The loop relies on Decode moving i forward even when it fails; the bytes it passed over are
    // copied as they are and end the current word.
    if (!engine::utf8::Decode(text, i, cp)) {
      out.append(text.substr(start, i - start));
      inWord = false;
      continue;
    }
    // An apostrophe continues a word but cannot begin one: in "don't" the t is not a word start,
    // while in "'tis" it is.
    bool wordChar = IsLetterOrDigit(cp) || (inWord && cp == U'\'');
    engine::utf8::Encode(out, map(cp, wordChar && !inWord));
    inWord = wordChar;
  }
  return out;
}

}  // namespace

engine::Color32 TextHelper::GetColor(TextColor color) {
  if (color == TextColor::DARK_BROWN) return textColorDarkBrown;
  return {255, 255, 255, 255};
}

std::string TextHelper::ToUpper(std::string_view text) {
  return Transform(text, [](char32_t cp, bool) { return MapUpper(cp); });
}

std::string TextHelper::ToLower(std::string_view text) {
  return Transform(text, [](char32_t cp, bool) { return MapLower(cp); });
}

std::string TextHelper::ToTitleCase(std::string_view text) {
  return Transform(text, [](char32_t cp, bool wordStart) { return wordStart ? MapUpper(cp) : MapLower(cp); });
}

std::string TextHelper::FormatString(std::string_view input, TextFormat format) {
  switch (format) {
    case TextFormat::ALL_CAPS: return ToUpper(input);
    case TextFormat::ALL_LOWER: return ToLower(input);
    case TextFormat::AaBb: return ToTitleCase(input);
    default: return std::string(input);
  }
}

bool TextHelper::CheckWordIsEndingSentence(std::string_view word) {
  if (word.empty()) return false;
  // Looking at one byte is enough, since these marks are ASCII and never occur inside a longer
  // UTF-8 sequence.
  switch (word.back()) {
    case '.':
    case ':':
    case ';':
    case '?':
    case '!': return true;
    default: return false;
  }
}

std::string TextHelper::Aabb(std::string_view input) {
  std::string lower = ToLower(input);
  // These views point into `lower`, which must stay unchanged until the output is built.
  std::vector<std::string_view> words;
  std::string_view rest = lower;
  for (;;) {
    std::size_t blank = rest.find(' ');
    // Without a further blank the position is npos and substr takes the whole rest, so the last
    // word is stored before the loop ends.
    words.push_back(rest.substr(0, blank));
    if (blank == std::string_view::npos) break;
    rest.remove_prefix(blank + 1);
  }
  std::string out;
  // An empty word (doubled or edge blanks) carries the sentence end of the word before it.
  bool capitaliseNext = true;
  for (std::size_t i = 0; i < words.size(); ++i) {
    // Added before empty words too, which keeps the number of blanks.
    if (i > 0) out += ' ';
    std::string_view w = words[i];
    if (w.empty()) continue;
    out += capitaliseNext ? ToTitleCase(w) : std::string(w);
    capitaliseNext = CheckWordIsEndingSentence(w);
  }
  return out;
}

}  // namespace Skarnvald
