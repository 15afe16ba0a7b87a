#pragma once
// An off-screen texture a camera or a video player draws into. Shared by whoever shows it
// (cameras, raw images); Release() frees its pixels, after which it reads as not created.
#include <memory>
#include <string>

namespace engine {

enum class RenderTextureFormat { Default = 0, ARGB32 = 1, ARGBHalf = 2, RGB565 = 3, R8 = 4 };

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
    --liveCount_;
  }
  // Textures whose pixels are held, in the whole process (what tests check for leaks).
  static int LiveCount() { return liveCount_; }

 private:
  int width_;
  int height_;
  int depth_;
  RenderTextureFormat format_;
  bool created_ = true;
  static inline int liveCount_ = 0;
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;

}  // namespace engine
