#pragma once
// For drawn tests: a hidden offscreen window attached to the world, with the 3D pass drawn
// before the UI, opened and closed the same way by every test that reads pixels back.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/desktop/desktop_window.h"
#include "engine/desktop/gl_renderer.h"
#include "engine/desktop/offscreen_gl.h"
#include "engine/scene3d_gl/scene3d_render_pass.h"

namespace engine::testing {

// Null with `error` when no GL context can be made (the caller skips). `withSprites` loads
// the content's sprites for drawn UI.
inline std::shared_ptr<Scene3dRenderPass> OpenOffscreenSceneWindow(DesktopWindow& window, World& world, int width,
                                                                   int height, const std::string& cacheFolder,
                                                                   bool withSprites, std::string* error) {
  PrepareOffscreenGl(cacheFolder);
  DesktopWindow::Options o;
  o.width = width;
  o.height = height;
  o.hidden = true;
  o.vsync = false;
  if (withSprites) {
    const char* src = std::getenv("SKV_SOURCE_DIR");
    o.spriteRoot = std::filesystem::path(src ? src : ".") / "content" / "sprites";
  }
  if (!window.Open(o, error)) return nullptr;
  window.Attach(world);
  auto pass = std::make_shared<Scene3dRenderPass>(world);
  window.renderer().AddPass(pass);
  return pass;
}

// Nothing when the window never opened.
inline void CloseOffscreenSceneWindow(DesktopWindow& window, std::shared_ptr<Scene3dRenderPass>& pass) {
  if (!window.isOpen()) return;
  if (pass) window.renderer().RemovePass(pass.get());
  pass.reset();
  window.Detach();
}

}  // namespace engine::testing
