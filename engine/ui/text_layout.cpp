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

constexpr NamedColor kNamedColors[] = {
    {"black", {0, 0, 0, 255}},         {"blue", {0, 0, 255, 255}},       {"green", {0, 128, 0, 255}},
    {"orange", {255, 128, 0, 255}},    {"purple", {160, 32, 240, 255}},  {"red", {255, 0, 0, 255}},
    {"white", {255, 255, 255, 255}},   {"yellow", {255, 255, 0, 255}},   {"grey", {128, 128, 128, 255}},
    {"gray", {128, 128, 128, 255}},    {"cyan", {0, 255, 255, 255}},     {"magenta", {255, 0, 255, 255}},
    {"lightblue", {173, 216, 230, 255}},
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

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
  const std::size_t end = text.find('>');
  if (end == std::string_view::npos) return tag;
  const std::string body = Lower(text.substr(1, end - 1));
  tag.length = end + 1;
  auto valueOf = [&](std::string_view prefix) -> std::string {
    std::string v = body.substr(prefix.size());
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    return v;
  };
  if (body.rfind("color=", 0) == 0) {
    // Keep the case of hex digits irrelevant; names compare lower-cased.
    if (TextLayout::ParseColor(valueOf("color="), tag.color)) tag.kind = TagKind::ColorOpen;
  } else if (body == "/color") {
    tag.kind = TagKind::ColorClose;
  } else if (body.rfind("size=", 0) == 0) {
    std::string v = valueOf("size=");
    if (!v.empty() && v.back() == '%') {
      tag.relative = true;
      v.pop_back();
    }
    char* stop = nullptr;
    const float n = std::strtof(v.c_str(), &stop);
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
          case TagKind::ColorClose: if (!colors.empty()) colors.pop_back(); break;
          case TagKind::SizeOpen: {
            const float current = sizes.empty() ? fontSize : sizes.back();
            sizes.push_back(tag.relative ? current * tag.size / 100.0f : tag.size);
            break;
          }
          case TagKind::SizeClose: if (!sizes.empty()) sizes.pop_back(); break;
          case TagKind::BoldOpen: ++bold; break;
          case TagKind::BoldClose: bold = std::max(0, bold - 1); break;
          case TagKind::LineBreak: emit(std::string_view("\n"), baseColor, fontSize, false, line); ++line; break;
          default: break;
        }
        i += tag.length;
        continue;
      }
    }
    const std::size_t len = std::min(CodePointLength(static_cast<unsigned char>(rich[i])), rich.size() - i);
    std::string_view ch = rich.substr(i, len);
    Color32 c = baseColor;
    if (!colors.empty()) {
      c = colors.back();
      c.a = static_cast<std::uint8_t>((c.a * baseColor.a + 127) / 255);
    }
    emit(ch, c, sizes.empty() ? fontSize : sizes.back(), bold > 0, line);
    if (ch == "\n") ++line;
    i += len;
  }
}

}  // namespace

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
    ci.advance = ch == "\n" ? 0 : size * kAdvancePerFontSize;
    ci.vertexColors.fill(c);
    info.characterInfo.push_back(std::move(ci));
    lastLine = line;
  });
  info.lineCount = rich.empty() ? 0 : lastLine + 1;
  return info;
}

std::string TextLayout::PlainText(std::string_view rich) {
  std::string out;
  Walk(rich, {}, 0, [&](std::string_view ch, Color32, float, bool, int) { out += ch; });
  return out;
}

float TextLayout::PreferredWidth(std::string_view rich, float fontSize) {
  float best = 0, current = 0;
  Walk(rich, {}, fontSize, [&](std::string_view ch, Color32, float size, bool, int) {
    if (ch == "\n") {
      current = 0;
      return;
    }
    current += size * kAdvancePerFontSize;
    best = std::max(best, current);
  });
  return best;
}

}  // namespace engine
