/*
 * Converts between UTF-8 bytes and code points one at a time: Decode walks a view through an index
 * the caller holds, Encode appends to a string the caller holds. Both refuse surrogates and values
 * above 0x10FFFF, Decode by returning false with cp untouched, Encode by writing kReplacement.
 */
#pragma once
// UTF-8 decoding and encoding of single code points.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// Decodes the sequence at `i` and advances past it. An invalid, overlong, surrogate or
// truncated sequence consumes one byte and returns false.
inline bool Decode(std::string_view s, std::size_t& i, char32_t& cp) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  // The first byte is read before any length check, so `i` must be below s.size().
  unsigned char c = byte(i);
  std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  if (len == 0 || i + len > s.size()) {
    ++i;
    return false;
  }
  if (len == 1) {
    cp = c;
    ++i;
    return true;
  }
  // Keeps the payload bits of the lead byte: for 0xE2, len is 3 and the mask 0x0F leaves 2.
  char32_t v = c & (0x7F >> len);
  for (std::size_t k = 1; k < len; ++k) {
    unsigned char cc = byte(i + k);
    if ((cc >> 6) != 0x2) {
      ++i;
      return false;
    }
    v = (v << 6) | (cc & 0x3F);
  }
  // Smallest value that needs each length, indexed by len: 0xC0 0x80 yields 0, below 0x80, so it
  // is refused.
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (v < kMin[len] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) {
    ++i;
    return false;
  }
  cp = v;
  i += len;
  return true;
}

inline void Encode(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace engine::utf8
