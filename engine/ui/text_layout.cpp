/*
 * Parses rich text and measures it through TextShaper. Walk is the single parser: it consumes tags
 * and hands each remaining character to a callback with its colour, size, weight and line.
 * PlainText and Layout use it directly, while StyledLines collects its output into per-line arrays
 * for shaping. Arrange wraps those lines and may repeat the whole pass at smaller sizes, and
 * PreferredWidth measures them unwrapped. Nothing is kept between calls.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace engine {

namespace {

struct NamedColor {
  const char* name;
  Color32 color;
};

// Names must be lower case here, because ParseColor lowers its input before comparing.
constexpr NamedColor kNamedColors[] = {
    {"black", {0, 0, 0, 255}},           {"blue", {0, 0, 255, 255}},      {"green", {0, 128, 0, 255}},
    {"orange", {255, 128, 0, 255}},      {"purple", {160, 32, 240, 255}}, {"red", {255, 0, 0, 255}},
    {"white", {255, 255, 255, 255}},     {"yellow", {255, 255, 0, 255}},  {"grey", {128, 128, 128, 255}},
    {"gray", {128, 128, 128, 255}},      {"cyan", {0, 255, 255, 255}},    {"magenta", {255, 0, 255, 255}},
    {"lightblue", {173, 216, 230, 255}},
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // The cast to unsigned char matters: std::tolower is undefined for negative values other than
  // EOF.
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reads the UTF-8 sequence length from the high bits of the lead byte: 110 means two bytes, 1110
// three, 11110 four.
std::size_t CodePointLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;  // a stray byte counts as one character
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

enum class TagKind { None, ColorOpen, ColorClose, SizeOpen, SizeClose, BoldOpen, BoldClose, Ignored, LineBreak };

// `size` is a percentage when `relative` is set, else a font size. `length` counts the bytes from
// '<' through '>' and matters only when `kind` is not None.
struct Tag {
  TagKind kind = TagKind::None;
  Color32 color;
  float size = 0;
  bool relative = false;
  std::size_t length = 0;
};

// The tag starting at `text[0]` ('<'), or kind None when it is none of ours.
Tag ReadTag(std::string_view text) {
  Tag tag;
  // The first '>' ends the tag, however far away it is; without one the '<' is plain text.
  const std::size_t end = text.find('>');
  if (end == std::string_view::npos) return tag;
  const std::string body = Lower(text.substr(1, end - 1));
  tag.length = end + 1;
  auto valueOf = [&](std::string_view prefix) -> std::string {
    std::string v = body.substr(prefix.size());
    // Strips one pair of matching quotes, so "color='red'" and "color=red" read the same.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
      v = v.substr(1, v.size() - 2);
    return v;
  };
  if (body.rfind("color=", 0) == 0) {
    // Keep the case of hex digits irrelevant; names compare lower-cased.
    if (TextLayout::ParseColor(valueOf("color="), tag.color)) tag.kind = TagKind::ColorOpen;
  } else if (body == "/color" || body.rfind("/color=", 0) == 0) {
    // Some writers name the colour in the closing tag too ("</color=white>").
    tag.kind = TagKind::ColorClose;
  } else if (body.rfind("size=", 0) == 0) {
    std::string v = valueOf("size=");
    if (!v.empty() && v.back() == '%') {
      tag.relative = true;
      v.pop_back();
    }
    char* stop = nullptr;
    const float n = std::strtof(v.c_str(), &stop);
    // The whole value must be a number: "12px" stops early, "%" alone leaves an empty string, and
    // NaN fails n >= 0. Each of these leaves the kind None, so the tag stays visible as text.
    if (!v.empty() && stop && *stop == '\0' && n >= 0) {
      tag.size = n;
      tag.kind = TagKind::SizeOpen;
    }
  } else if (body == "/size") {
    tag.kind = TagKind::SizeClose;
  } else if (body == "b") {
    tag.kind = TagKind::BoldOpen;
  } else if (body == "/b") {
    tag.kind = TagKind::BoldClose;
  } else if (body == "i" || body == "/i" || body == "u" || body == "/u" || body == "s" || body == "/s") {
    tag.kind = TagKind::Ignored;
  } else if (body == "br" || body == "br/" || body == "br /") {
    tag.kind = TagKind::LineBreak;
  }
  return tag;
}

// Calls `emit` once per character in text order. Colours and sizes are stacks and bold is a depth
// counter, all independent, so spans may cross or stay open. A '<' that starts no known tag falls
// through and is emitted as an ordinary character, with the text after it read on from the next
// byte.
template <typename Fn>
void Walk(std::string_view rich, Color32 baseColor, float fontSize, Fn&& emit) {
  std::vector<Color32> colors;
  std::vector<float> sizes;
  int bold = 0;
  int line = 0;
  std::size_t i = 0;
  while (i < rich.size()) {
    if (rich[i] == '<') {
      Tag tag = ReadTag(rich.substr(i));
      if (tag.kind != TagKind::None) {
        switch (tag.kind) {
          case TagKind::ColorOpen: colors.push_back(tag.color); break;
          case TagKind::ColorClose:
            if (!colors.empty()) colors.pop_back();
            break;
          case TagKind::SizeOpen: {
            // Percentages apply to the enclosing size, so they compound: at a font size of 20,
            // "<size=50%><size=50%>" gives 10 and then 5.
            const float current = sizes.empty() ? fontSize : sizes.back();
            sizes.push_back(tag.relative ? current * tag.size / 100.0f : tag.size);
            break;
          }
          case TagKind::SizeClose:
            if (!sizes.empty()) sizes.pop_back();
            break;
          case TagKind::BoldOpen: ++bold; break;
          // Stopping at zero keeps a stray </b> from cancelling a later <b>.
          case TagKind::BoldClose: bold = std::max(0, bold - 1); break;
          case TagKind::LineBreak:
            // The break carries the number of the line it ends, just as a literal newline does
            // below.
            emit(std::string_view("\n"), baseColor, fontSize, false, line);
            ++line;
            break;
          default: break;
        }
        i += tag.length;
        continue;
      }
    }
    // Limited to the bytes left, so a sequence cut off at the end of the text does not run past
    // it.
    const std::size_t len = std::min(CodePointLength(static_cast<unsigned char>(rich[i])), rich.size() - i);
    std::string_view ch = rich.substr(i, len);
    Color32 c = baseColor;
    if (!colors.empty()) {
      c = colors.back();
      // Adding 127 rounds the product to the nearest step: alpha 255 over a base alpha of 128
      // gives 32767 / 255 = 128. Untagged text keeps baseColor as it is, so the base alpha is
      // applied just once either way.
      c.a = static_cast<std::uint8_t>((c.a * baseColor.a + 127) / 255);
    }
    emit(ch, c, sizes.empty() ? fontSize : sizes.back(), bold > 0, line);
    if (ch == "\n") ++line;
    i += len;
  }
}

}  // namespace

// Writes `out` only on success. Hex text must have exactly 3, 6 or 8 digits after the '#'.
bool TextLayout::ParseColor(std::string_view text, Color32& out) {
  if (!text.empty() && text[0] == '#') {
    std::string_view hex = text.substr(1);
    std::vector<int> d;
    for (char c : hex) {
      const int v = HexDigit(c);
      if (v < 0) return false;
      d.push_back(v);
    }
    if (d.size() == 3) {
      // Multiplying by 17 doubles the digit: 8 becomes 136, which is 0x88, and F becomes 255.
      out = {static_cast<std::uint8_t>(d[0] * 17), static_cast<std::uint8_t>(d[1] * 17),
             static_cast<std::uint8_t>(d[2] * 17), 255};
      return true;
    }
    if (d.size() == 6 || d.size() == 8) {
      auto byte = [&](int k) { return static_cast<std::uint8_t>(d[2 * k] * 16 + d[2 * k + 1]); };
      out = {byte(0), byte(1), byte(2), d.size() == 8 ? byte(3) : std::uint8_t{255}};
      return true;
    }
    return false;
  }
  const std::string name = Lower(text);
  for (const auto& n : kNamedColors)
    if (name == n.name) {
      out = n.color;
      return true;
    }
  return false;
}

namespace {

// The characters of one line as the shaper takes them.
struct StyledLine {
  // The three arrays run in parallel, one entry per code point; Slice and Wrap rely on equal
  // lengths.
  std::u32string text;
  std::vector<ShapeStyle> styles;
  std::vector<Color32> colors;
};

std::vector<StyledLine> StyledLines(std::string_view rich, Color32 baseColor, float fontSize) {
  // Starts with one line, so empty text yields one empty line and a trailing break adds another.
  std::vector<StyledLine> lines(1);
  Walk(rich, baseColor, fontSize, [&](std::string_view ch, Color32 c, float size, bool bold, int) {
    if (ch == "\n") {
      lines.emplace_back();
      return;
    }
    // Dropped so that "\r\n" makes a single break; Layout has to skip the same characters when it
    // matches advances.
    if (ch == "\r") return;
    for (char32_t cp : TextShaper::ToUtf32(ch)) {
      // A tab becomes a blank, which also lets Wrap break there.
      lines.back().text.push_back(cp == '\t' ? U' ' : cp);
      lines.back().styles.push_back({size, bold});
      lines.back().colors.push_back(c);
    }
  });
  return lines;
}

// Copies the half-open range [from, to) of all three arrays, keeping them in step.
StyledLine Slice(const StyledLine& l, std::size_t from, std::size_t to) {
  StyledLine out;
  out.text = l.text.substr(from, to - from);
  out.styles.assign(l.styles.begin() + static_cast<std::ptrdiff_t>(from),
                    l.styles.begin() + static_cast<std::ptrdiff_t>(to));
  out.colors.assign(l.colors.begin() + static_cast<std::ptrdiff_t>(from),
                    l.colors.begin() + static_cast<std::ptrdiff_t>(to));
  return out;
}

ArrangedLine Finish(const StyledLine& l, float fontSize) {
  ArrangedLine a;
  a.shaped = TextShaper::Shape(l.text, l.styles);
  a.colors = l.colors;
  a.text = l.text;
  // An empty line takes the label's font size so that it still has height. Otherwise the largest
  // run decides, even if that is smaller than the label's size.
  a.size = l.styles.empty() ? fontSize : 0;
  for (const ShapeStyle& s : l.styles) a.size = std::max(a.size, s.size);
  return a;
}

// Greedy breaking at blanks by the shaped advances; returns whether every word fit.
bool Wrap(const StyledLine& line, float width, float fontSize, std::vector<ArrangedLine>& out) {
  // The full line is shaped once for its advances, which decide the breaks; Finish then shapes
  // each piece again, as its glyphs are drawn on their own.
  const ShapedLine whole = TextShaper::Shape(line.text, line.styles);
  // An empty line has to leave here, since the loop below would add nothing for it.
  if (width <= 0 || whole.width <= width) {
    out.push_back(Finish(line, fontSize));
    return width <= 0 || whole.width <= width;
  }
  bool fits = true;
  const std::size_t n = line.text.size();
  std::size_t start = 0;
  while (start < n) {
    float x = 0;
    std::size_t end = start, lastBreak = std::string::npos;
    while (end < n) {
      // Recorded before the width test, so a blank that itself overflows is still a valid break.
      // With advances of 10 and a width of 25, "ab cd" overflows at the blank and is cut after
      // "ab".
      if (line.text[end] == U' ') lastBreak = end;
      x += whole.advances[end];
      // Requiring end > start puts at least one character on each line, however narrow the box.
      if (x > width && end > start) break;
      ++end;
    }
    std::size_t cut = end;
    if (end < n) {
      // A blank at `start` does not count, as cutting there would produce an empty line.
      if (lastBreak != std::string::npos && lastBreak > start) {
        cut = lastBreak;
      } else {
        // One word wider than the box: keep it whole up to the next blank.
        while (cut < n && line.text[cut] != U' ') ++cut;
        fits = false;
      }
    }
    out.push_back(Finish(Slice(line, start, cut), fontSize));
    // Blanks after the cut are skipped, so a continuation line does not begin with one.
    start = cut;
    while (start < n && line.text[start] == U' ') ++start;
  }
  return fits;
}

}  // namespace

ArrangedText TextLayout::Arrange(std::string_view rich, Color32 baseColor, float fontSize, float wrapWidth,
                                 float boxHeight, float bestFitMin) {
  ArrangedText best;
  // Each step takes off a tenth, 30, 27, 24.3 and so on, and std::max makes the last try exactly
  // bestFitMin, which ends the loop.
  for (float size = fontSize;; size = std::max(bestFitMin, size * 0.9f)) {
    ArrangedText t;
    t.fontSize = size;
    bool fits = true;
    // Wrap stands before && so that it runs, and adds its lines, even after an earlier line failed
    // to fit.
    for (const StyledLine& l : StyledLines(rich, baseColor, size)) fits = Wrap(l, wrapWidth, size, t.lines) && fits;
    for (const ArrangedLine& l : t.lines) {
      t.width = std::max(t.width, l.shaped.width);
      // An absolute <size=N> does not shrink with `size`, so text can still be too tall at
      // bestFitMin.
      t.height += l.size * kLineSpacing;
    }
    best = std::move(t);
    const bool tooTall = boxHeight > 0 && best.height > boxHeight;
    // The latest try is returned whether or not it fits; without best fit there is just one.
    if (bestFitMin <= 0 || bestFitMin >= size || (fits && !tooTall)) break;
  }
  return best;
}

TextInfo TextLayout::Layout(std::string_view rich, Color32 baseColor, float fontSize) {
  TextInfo info;
  int lastLine = 0;
  Walk(rich, baseColor, fontSize, [&](std::string_view ch, Color32 c, float size, bool bold, int line) {
    CharacterInfo ci;
    ci.character = std::string(ch);
    ci.isVisible = !(ch == " " || ch == "\n" || ch == "\t" || ch == "\r");
    ci.lineNumber = line;
    ci.fontSize = size;
    ci.bold = bold;
    ci.advance = 0;
    ci.vertexColors.fill(c);
    info.characterInfo.push_back(std::move(ci));
    lastLine = line;
  });
  // A trailing break belongs to the line it ends, so "a\n" counts as one line.
  info.lineCount = rich.empty() ? 0 : lastLine + 1;
  // Shaped advances, line by line (a ligature's advance goes to its first character).
  std::size_t k = 0;
  // `k` runs over the records while `i` runs over each shaped line. For "a\nb" the records are a,
  // break, b: the break is skipped and keeps advance 0, and b takes the first advance of the
  // second line.
  for (const StyledLine& l : StyledLines(rich, baseColor, fontSize)) {
    const ShapedLine shaped = TextShaper::Shape(l.text, l.styles);
    for (std::size_t i = 0; i < l.text.size(); ++i) {
      while (k < info.characterInfo.size() &&
             (info.characterInfo[k].character == "\n" || info.characterInfo[k].character == "\r"))
        ++k;
      if (k >= info.characterInfo.size()) break;
      info.characterInfo[k++].advance = shaped.advances[i];
    }
  }
  return info;
}

std::string TextLayout::PlainText(std::string_view rich) {
  std::string out;
  // Colour and size can be dummies because only the characters are used.
  Walk(rich, {}, 0, [&](std::string_view ch, Color32, float, bool, int) { out += ch; });
  return out;
}

float TextLayout::PreferredWidth(std::string_view rich, float fontSize) {
  float best = 0;
  for (const StyledLine& l : StyledLines(rich, {}, fontSize))
    best = std::max(best, TextShaper::Shape(l.text, l.styles).width);
  return best;
}

}  // namespace engine
