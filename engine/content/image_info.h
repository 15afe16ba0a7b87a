#pragma once
// What an encoded picture is, read from its header: PNG, JPEG or GIF and its pixel
// size. The headless platform keeps pictures as state (name and size), so reading the
// header is how it "decodes" one; a picture whose header is not one of these, or is
// cut short, is undecodable.
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

struct ImageInfo {
  enum class Format { Png, Jpeg, Gif };
  Format format = Format::Png;
  std::int32_t width = 0;
  std::int32_t height = 0;

  static std::optional<ImageInfo> Read(std::string_view bytes);
};

}  // namespace engine
