#pragma once
// An off-screen texture a camera or a video player draws into. Shared by whoever shows it
// (cameras, raw images); Release() frees its pixels, after which it reads as not created.
//
// A producer on the CPU (a video decoder) writes RGBA8 pixels, rows top first, through
// SetPixels or MutablePixels + MarkPixelsChanged; pixelsVersion() counts the writes so a
// drawing backend uploads only what changed. A texture a GPU pass draws into keeps no
// CPU pixels (version 0). Main loop only.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// DefaultHDR: the platform's high-range colour format (cameras with allowHDR draw into it).
enum class RenderTextureFormat { Default = 0, ARGB32 = 1, ARGBHalf = 2, RGB565 = 3, R8 = 4, DefaultHDR = 9 };

class RenderTexture {
 public:
  RenderTexture(int width, int height, int depth, RenderTextureFormat format = RenderTextureFormat::Default)
      : width_(width), height_(height), depth_(depth), format_(format) {
    ++liveCount_;
  }
  ~RenderTexture() { Release(); }
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  int depth() const { return depth_; }
  RenderTextureFormat format() const { return format_; }
  bool IsCreated() const { return created_; }
  void Release() {
    if (!created_) return;
    created_ = false;
    pixels_.clear();
    pixels_.shrink_to_fit();
    ++pixelsVersion_;
    --liveCount_;
  }

  // --- CPU-side pixels (RGBA8, width * height * 4 bytes, rows top first)
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  std::uint64_t pixelsVersion() const { return pixelsVersion_; }
  // False (and nothing changes) when `size` is not width * height * 4 or the texture was
  // released.
  bool SetPixels(const std::uint8_t* rgba, std::size_t size) {
    if (!created_ || size != PixelBytes() || !rgba) return false;
    pixels_.resize(size);
    std::memcpy(pixels_.data(), rgba, size);
    ++pixelsVersion_;
    return true;
  }
  // The buffer to write in place (allocated on first use, black and transparent); call
  // MarkPixelsChanged() after writing. Null once released.
  std::uint8_t* MutablePixels() {
    if (!created_) return nullptr;
    if (pixels_.size() != PixelBytes()) pixels_.assign(PixelBytes(), 0);
    return pixels_.data();
  }
  void MarkPixelsChanged() { ++pixelsVersion_; }
  // Textures whose pixels are held, in the whole process (what tests check for leaks).
  static int LiveCount() { return liveCount_; }

 private:
  int width_;
  int height_;
  int depth_;
  std::size_t PixelBytes() const {
    return width_ > 0 && height_ > 0 ? static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4 : 0;
  }

  RenderTextureFormat format_;
  bool created_ = true;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t pixelsVersion_ = 0;
  static inline int liveCount_ = 0;
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;

}  // namespace engine
