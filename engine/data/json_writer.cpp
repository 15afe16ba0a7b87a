/*
 * Appends single JSON values to the end of the caller's string, so a document can be built piece
 * by piece. Strings are escaped in one pass, and numbers are formatted in a stack buffer.
 */
#include "engine/data/json_writer.h"

#include <charconv>
#include <cmath>

#include "engine/core/utf8.h"

namespace engine::json_writer {

void AppendString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.reserve(out.size() + text.size() + 2);
  out += '"';
  std::size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
      ++i;
    } else if (c < 0x20) {
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
      ++i;
    } else if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
    } else {
      std::size_t start = i;
      char32_t cp = 0;
      // Decode has to move i forward on failure too, or the loop would not end.
      if (utf8::Decode(text, i, cp)) {
        out.append(text.substr(start, i - start));
      } else {
        utf8::Encode(out, utf8::kReplacement);
      }
    }
  }
  out += '"';
}

void AppendNumber(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof(buf), value);
  out.append(buf, res.ptr);
}

void AppendNumber(std::string& out, std::int64_t value) {
  // The longest value, the minimum, takes 20 characters.
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof(buf), value);
  out.append(buf, res.ptr);
}

}  // namespace engine::json_writer
