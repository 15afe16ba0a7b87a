#pragma once
// The desktop backend's drawing: the ordered list of render passes (see render_pass.h),
// the texture registry, and the read-back of the drawn frame for screenshots. It draws
// into whatever GL 3.3 core context is current when Render() runs (DesktopWindow makes
// its window's context current first). Main loop only.
//
//   renderer.AddPass(std::make_shared<MyCameraPass>());   // order() < 0: before the UI
//   renderer.Render({width, height, frame});               // clears, runs every pass
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/desktop/render_pass.h"
#include "engine/desktop/texture_registry.h"

namespace engine {

class GlRenderer {
 public:
  // Needs a current GL context; `spriteRoot` is the folder sprites are read from.
  explicit GlRenderer(std::filesystem::path spriteRoot);
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Returns `pass` so a caller can keep it to remove it later.
  std::shared_ptr<RenderPass> AddPass(std::shared_ptr<RenderPass> pass);
  void RemovePass(const RenderPass* pass);
  const std::vector<std::shared_ptr<RenderPass>>& passes() const { return passes_; }

  TextureRegistry& textures() { return textures_; }
  Color clearColor{0, 0, 0, 1};

  // One frame: default framebuffer, full viewport, clear, every pass in order.
  void Render(const RenderFrame& frame);
  const RenderFrame& lastFrame() const { return lastFrame_; }

  // RGBA8 pixels of the default framebuffer, rows top first.
  std::vector<std::uint8_t> ReadPixels(int width, int height) const;
  // The same written as PNG; false with the reason on the log.
  bool WriteScreenshot(const std::filesystem::path& file, int width, int height) const;

 private:
  std::vector<std::shared_ptr<RenderPass>> passes_;
  TextureRegistry textures_;
  RenderFrame lastFrame_;
};

}  // namespace engine
