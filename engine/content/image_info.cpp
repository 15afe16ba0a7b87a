/*
 * Tells a PNG, GIF or JPEG by its leading bytes and takes the pixel size from the header without
 * decoding any pixels. Read checks that enough bytes are there before it looks at them, then uses
 * the byte order of the format: big-endian for PNG and JPEG, little-endian for GIF. PNG and GIF
 * keep the size at a fixed offset, while JPEG needs a walk over its segments. Each size found goes
 * through Make, which has the last word on whether it is usable.
 */
#include "engine/content/image_info.h"

namespace engine {

namespace {

// The cast keeps bytes from 0x80 up positive; a signed char would sign-extend and spoil the shifts
// and comparisons.
std::uint32_t Byte(std::string_view b, std::size_t i) { return static_cast<unsigned char>(b[i]); }
std::uint32_t Be32(std::string_view b, std::size_t i) {
  return Byte(b, i) << 24 | Byte(b, i + 1) << 16 | Byte(b, i + 2) << 8 | Byte(b, i + 3);
}
std::uint32_t Be16(std::string_view b, std::size_t i) { return Byte(b, i) << 8 | Byte(b, i + 1); }
std::uint32_t Le16(std::string_view b, std::size_t i) { return Byte(b, i) | Byte(b, i + 1) << 8; }

std::optional<ImageInfo> Make(ImageInfo::Format format, std::uint32_t w, std::uint32_t h) {
  // Above 0x7fffffff the cast to int32 would give a negative size. Only PNG, with its 32-bit
  // fields, can get there.
  if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return std::nullopt;
  return ImageInfo{format, static_cast<std::int32_t>(w), static_cast<std::int32_t>(h)};
}

std::optional<ImageInfo> ReadJpeg(std::string_view b) {
  std::size_t i = 2;
  while (i + 4 <= b.size()) {
    if (Byte(b, i) != 0xFF) return std::nullopt;
    std::uint32_t marker = Byte(b, i + 1);
    if (marker == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    // These markers stand alone with no length field, so only their two bytes are skipped.
    if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
      i += 2;
      continue;
    }
    std::uint32_t length = Be16(b, i + 2);
    if (length < 2) return std::nullopt;
    // C4, C8 and CC lie in the frame range but are not frame headers, so they carry no size.
    bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (i + 9 > b.size()) return std::nullopt;
      return Make(ImageInfo::Format::Jpeg, Be16(b, i + 7), Be16(b, i + 5));
    }
    // The length counts its own two bytes but not the marker: at i = 2 with length 16 the next
    // marker is at 20.
    i += 2 + length;
  }
  return std::nullopt;
}

}  // namespace

std::optional<ImageInfo> ImageInfo::Read(std::string_view b) {
  static constexpr std::string_view kPng("\x89PNG\r\n\x1a\n", 8);
  if (b.size() >= 24 && b.substr(0, 8) == kPng && b.substr(12, 4) == "IHDR")
    return Make(Format::Png, Be32(b, 16), Be32(b, 20));
  if (b.size() >= 10 && (b.substr(0, 6) == "GIF87a" || b.substr(0, 6) == "GIF89a"))
    return Make(Format::Gif, Le16(b, 6), Le16(b, 8));
  if (b.size() >= 4 && Byte(b, 0) == 0xFF && Byte(b, 1) == 0xD8) return ReadJpeg(b);
  return std::nullopt;
}

}  // namespace engine
