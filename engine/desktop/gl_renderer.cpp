/*
 * Keeps render passes sorted by order and draws a frame by clearing the window's framebuffer and
 * running them in turn. Textures of render targets that are gone are freed first, before a pass
 * can ask for one. The finished frame can be read back as top-first RGBA rows, which is also what
 * the PNG screenshot is made from.
 */
#include "engine/desktop/gl_renderer.h"

#include <algorithm>

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include "engine/core/log.h"

namespace engine {

GlRenderer::GlRenderer(std::filesystem::path spriteRoot) : textures_(std::move(spriteRoot)) {}

GlRenderer::~GlRenderer() = default;

std::shared_ptr<RenderPass> GlRenderer::AddPass(std::shared_ptr<RenderPass> pass) {
  if (!pass) return pass;
  // Stable: equal orders keep the order they were added in.
  auto at = std::upper_bound(passes_.begin(), passes_.end(), pass->order(),
                             [](int order, const std::shared_ptr<RenderPass>& p) { return order < p->order(); });
  // The search finds the first pass with a greater order: adding 0 to orders -1000, 0, 1000
  // inserts it just before 1000, after the existing 0.
  passes_.insert(at, pass);
  return pass;
}

void GlRenderer::RemovePass(const RenderPass* pass) {
  std::erase_if(passes_, [pass](const std::shared_ptr<RenderPass>& p) { return p.get() == pass; });
}

void GlRenderer::Render(const RenderFrame& frame) {
  lastFrame_ = frame;
  textures_.Collect();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, frame.width, frame.height);
  // The scissor test also limits glClear, so one left on by an earlier pass would leave part of
  // the window uncleared.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  // A copy: a pass may add or remove passes while the frame draws.
  const auto passes = passes_;
  for (const auto& p : passes) {
    // A pass removed by an earlier one in this frame is skipped here; one added during the frame
    // is not in the copy and first runs in the next frame.
    if (std::find(passes_.begin(), passes_.end(), p) == passes_.end()) continue;
    p->Render(frame, *this);
  }
}

std::vector<std::uint8_t> GlRenderer::ReadPixels(int width, int height) const {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(std::max(0, width)) *
                               static_cast<std::size_t>(std::max(0, height)) * 4);
  // A zero or negative size gives an empty vector, which WriteScreenshot reports as a failure.
  if (px.empty()) return px;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  // GL reads bottom row first.
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> tmp(row);
  // Swaps rows from the outside in; with a height of 5, rows 0 and 4 and then 1 and 3 change
  // places, and the middle row stays.
  for (int y = 0; y < height / 2; ++y) {
    std::uint8_t* a = px.data() + static_cast<std::size_t>(y) * row;
    std::uint8_t* b = px.data() + static_cast<std::size_t>(height - 1 - y) * row;
    std::copy(a, a + row, tmp.data());
    std::copy(b, b + row, a);
    std::copy(tmp.data(), tmp.data() + row, b);
  }
  return px;
}

bool GlRenderer::WriteScreenshot(const std::filesystem::path& file, int width, int height) const {
  std::vector<std::uint8_t> px = ReadPixels(width, height);
  if (px.empty()) {
    Log::Error("Screenshot " + file.string() + ": the window has no pixels");
    return false;
  }
  for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255;  // the window is opaque
  if (!stbi_write_png(file.string().c_str(), width, height, 4, px.data(), width * 4)) {
    Log::Error("Screenshot " + file.string() + ": could not write the file");
    return false;
  }
  return true;
}

}  // namespace engine
