/*
 * Opens a hidden 640x360 window, attaches it to a headless world and builds a canvas scaled from
 * 1920x1080, so one window pixel stands for three canvas units. Tests add panels, call Draw to
 * step the world and copy the frame into pixels_, then sample that copy. At and BrightPixels
 * therefore show the last Draw, not later changes, and need one to have run. Click sends mouse
 * events through the same canvas-to-window mapping.
 */
#pragma once
// A real window on Mesa (SDL's offscreen driver when there is no display) attached to a
// headless world with one 1920x1080 canvas, for the desktop backend's drawn tests: draw
// a frame, read pixels back in canvas units. Skips when no GL context can be made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <SDL.h>

#include "engine/core/device_info.h"
#include "engine/core/node.h"
#include "engine/desktop/desktop_window.h"
#include "engine/desktop/gl_renderer.h"
#include "engine/testing/headless_harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace engine::testing {

struct Pixel {
  int r, g, b;
};

class WindowFixture : public ::testing::Test {
 public:
  void SetUp() override {
    // SDL reads the driver's name when its video part starts, so the variable must be set before
    // Open.
    if (!DesktopWindow::DisplayAvailable()) ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const auto cache = std::filesystem::temp_directory_path() / "skv_desktop_test_cache";
    std::filesystem::create_directories(cache);
    ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    DesktopWindow::Options o;
    o.width = 640;
    o.height = 360;
    o.hidden = true;
    o.vsync = false;
    o.spriteRoot = std::filesystem::path(std::getenv("SKV_SOURCE_DIR") ? std::getenv("SKV_SOURCE_DIR") : ".") /
                   "content" / "sprites";
    std::string error;
    // The skip returns from SetUp at once, leaving canvas_ null. The test body does not run, but
    // TearDown still does, on a window that was never attached.
    if (!window_.Open(o, &error)) GTEST_SKIP() << "no GL context: " << error;
    window_.Attach(h_.world());
    canvas_ = Canvas::CreateRoot("Canvas");
    auto* scaler = canvas_->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1920, 1080};
    // Matching by height gives a scale of 360 / 1080, one third; the width, 640 / 1920, agrees
    // with it.
    scaler->matchWidthOrHeight = 1;
    scaler->Apply();
  }
  void TearDown() override {
    window_.Detach();
    DeviceInfo::ResetForTests();
  }

  Node* Panel(const char* name, Vector2 pos, Vector2 size, Color color, Node* parent = nullptr) {
    Node* n = Canvas::CreateRectNode(name, parent ? parent : canvas_, size);
    n->GetComponent<RectTransform>()->anchoredPosition = pos;
    n->AddComponent<Image>()->SetColor(color);
    return n;
  }
  // Draws a frame and reads it back (rows top first).
  void Draw() {
    h_.StepFrame();
    pixels_ = window_.renderer().ReadPixels(window_.drawableWidth(), window_.drawableHeight());
  }
  // Canvas units (origin bottom left) to the drawn pixel there.
  Pixel At(Vector2 canvas) const {
    // The canvas centre {960, 540} maps to window pixel (320, 180), whose bytes start at (180 *
    // 640 + 320) * 4 = 462080. Points outside the window are clamped to its nearest edge pixel.
    const Vector2 w = window_.CanvasToWindow(canvas);
    const int x = std::clamp(static_cast<int>(w.x), 0, window_.drawableWidth() - 1);
    const int y = std::clamp(static_cast<int>(w.y), 0, window_.drawableHeight() - 1);
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(window_.drawableWidth()) +
                           static_cast<std::size_t>(x)) *
                          4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }
  static bool Near(Pixel p, int r, int g, int b, int tolerance = 12) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
  }
  // Pixels in the canvas rectangle brighter than `level` on every channel.
  int BrightPixels(Vector2 min, Vector2 max, int level = 160) const {
    // The canvas's y runs up and the window's runs down, so min lands on the larger window y; the
    // loop sorts the two y values, while x keeps its order. The far edges are not counted, and
    // pixels outside the window are skipped.
    const Vector2 a = window_.CanvasToWindow(min), b = window_.CanvasToWindow(max);
    int n = 0;
    for (int y = static_cast<int>(std::min(a.y, b.y)); y < static_cast<int>(std::max(a.y, b.y)); ++y)
      for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x) {
        if (x < 0 || y < 0 || x >= window_.drawableWidth() || y >= window_.drawableHeight()) continue;
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(window_.drawableWidth()) +
                               static_cast<std::size_t>(x)) *
                              4;
        if (pixels_[i] > level && pixels_[i + 1] > level && pixels_[i + 2] > level) ++n;
      }
    return n;
  }
  void Click(Vector2 canvas) {
    const Vector2 w = window_.CanvasToWindow(canvas);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(w.x);
    e.button.y = static_cast<int>(w.y);
    window_.HandleEvent(e);
    // The release reuses the press's button and position, so both land on the same spot, with no
    // frame stepped between them.
    e.type = SDL_MOUSEBUTTONUP;
    window_.HandleEvent(e);
  }

  HeadlessHarness h_;
  // Declared after h_ so that it is destroyed first, before the world it was attached to.
  DesktopWindow window_;
  Node* canvas_ = nullptr;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace engine::testing
