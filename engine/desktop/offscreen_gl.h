#pragma once
// For tests and benchmarks that draw: without a display, SDL draws through its offscreen
// driver (EGL on Mesa); Mesa's shader cache goes to a folder of the temp directory so runs
// leave nothing in the user's cache. Call before DesktopWindow::Open.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/desktop/desktop_window.h"

namespace engine {

inline void PrepareOffscreenGl(const std::string& cacheFolder) {
  if (!DesktopWindow::DisplayAvailable()) ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  const auto cache = std::filesystem::temp_directory_path() / cacheFolder;
  std::filesystem::create_directories(cache);
  ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
}

}  // namespace engine
