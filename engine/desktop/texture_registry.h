#pragma once
// GL textures of the desktop backend, by what they show:
//   - sprites by content name ("ui/button_back" -> content/sprites/ui/button_back.png),
//     decoded with stb_image on first use; a missing or broken file is logged once and
//     drawn as plain white (the image's colour then shows);
//   - render textures (engine::RenderTexture): a GL texture of the texture's size,
//     re-uploaded from its CPU pixels whenever pixelsVersion() changed (video frames), or
//     drawn into by GPU passes through FramebufferFor() (3D cameras).
// GL objects of render textures that died are freed at the next Collect(). Everything
// here needs the renderer's GL context current. Main loop only.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/media/render_texture.h"

namespace engine {

struct GlTexture {
  unsigned id = 0;  // 0: none
  int width = 0;
  int height = 0;
  // Sliced borders in pixels (left, bottom, right, top) as the sprite's sidecar says.
  float border[4] = {0, 0, 0, 0};
  // Rows are stored top first (decoded files, CPU pixels): the sampler flips V.
  bool topFirst = true;
};

class TextureRegistry {
 public:
  explicit TextureRegistry(std::filesystem::path spriteRoot);
  ~TextureRegistry();
  TextureRegistry(const TextureRegistry&) = delete;
  TextureRegistry& operator=(const TextureRegistry&) = delete;

  // Always a usable texture: the sprite, or the white one.
  const GlTexture& Sprite(const std::string& name);
  // The texture of `rt`, its CPU pixels uploaded when they changed. The white texture for
  // a null or released one.
  const GlTexture& Texture(const RenderTexturePtr& rt);
  // A framebuffer drawing into `rt`'s texture (with a depth buffer when rt->depth() > 0),
  // made on first use; 0 for a null or released texture.
  unsigned FramebufferFor(const RenderTexturePtr& rt);
  // 1x1 opaque white.
  const GlTexture& White();
  // Frees the GL objects of render textures nobody holds any more.
  void Collect();

  const std::filesystem::path& spriteRoot() const { return spriteRoot_; }
  std::size_t renderTextureCount() const { return targets_.size(); }

 private:
  struct Target {
    std::weak_ptr<RenderTexture> owner;
    GlTexture texture;
    unsigned framebuffer = 0;
    unsigned depth = 0;
    std::uint64_t uploadedVersion = 0;
    int width = 0, height = 0;
  };
  Target* TargetOf(const RenderTexturePtr& rt);
  static void FreeTarget(Target& t);

  std::filesystem::path spriteRoot_;
  std::unordered_map<std::string, GlTexture> sprites_;
  std::unordered_map<const RenderTexture*, Target> targets_;
  GlTexture white_;
};

}  // namespace engine
