#pragma once
// One step of drawing a frame in the desktop window. The renderer calls every registered
// pass once per frame, in ascending order(), with its GL 3.3 core context current and the
// window's default framebuffer bound and cleared. A pass may bind other framebuffers
// (render textures, through the renderer's TextureRegistry) but binds the default one
// back, with the full-window viewport, before it returns.
//
// Orders in use: 3D camera passes below 0 (kCameraPasses plus the camera's depth), the UI
// canvases at kUi (drawn by UiRenderPass, canvases by sorting order inside it), anything
// drawn over the UI above it. Passes with equal orders run in the order they were added.
//
// Lifetime: the renderer holds passes by shared_ptr; removing one during a frame takes
// effect from the next pass on. Main loop only.
#include <cstdint>

namespace engine {

class GlRenderer;

// What a pass knows of the frame it draws.
struct RenderFrame {
  int width = 0;  // drawable size in pixels
  int height = 0;
  std::int64_t frameCount = 0;  // the world's frame number
};

class RenderPass {
 public:
  static constexpr int kCameraPasses = -1000;
  static constexpr int kUi = 0;
  static constexpr int kOverlay = 1000;

  virtual ~RenderPass() = default;
  virtual int order() const = 0;
  virtual void Render(const RenderFrame& frame, GlRenderer& renderer) = 0;
};

}  // namespace engine
