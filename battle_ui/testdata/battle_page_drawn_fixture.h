#pragma once
// The battle page's match fixture drawn in a window (Mesa offscreen when there is no
// display), in the layout of the window's shape: a game manager that only follows the
// screen format, as the client's does. Frames are read back for coarse checks (colour
// distance, counts of text pixels in regions); screenshots go to $TMPDIR/battle_ui_shots/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/startup/game_manager.h"
#include "battle_ui/testdata/battle_page_match_fixture.h"
#include "engine/core/device_info.h"
#include "engine/desktop/desktop_window.h"
#include "engine/desktop/gl_renderer.h"
#include "engine/scene3d_gl/scene3d_render_pass.h"
#include "engine/scene3d_gl/testdata/offscreen_scene_window.h"
#include "engine/ui/pointer_router.h"

namespace Skarnvald::testing {

struct DrawnFormat {
  const char* name;
  int width, height;
  GameFormatType format;
};
inline const DrawnFormat kDrawnLandscape{"Landscape", 1280, 720, GameFormatType::LANDSCAPE};
inline const DrawnFormat kDrawnPortrait{"Portrait", 720, 1280, GameFormatType::PORTRAIT};

struct Rgb {
  int r = 0, g = 0, b = 0;
};
inline int Distance(Rgb a, Rgb b) { return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}); }
inline Rgb ToRgb(float r, float g, float b) { return {int(r * 255 + 0.5f), int(g * 255 + 0.5f), int(b * 255 + 0.5f)}; }

class BattlePageDrawnFixture : public BattlePageMatchFixture, public ::testing::WithParamInterface<DrawnFormat> {
 protected:
  void SetUp() override {
    std::string error;
    pass = engine::testing::OpenOffscreenSceneWindow(window, harness.world(), GetParam().width, GetParam().height,
                                                     "skv_battle_ui_drawn_cache", true, &error);
    if (!pass) GTEST_SKIP() << "no GL context: " << error;
    // The layout follows the window, as in the client; no start-up runs.
    GameManager::FollowScreenFormat(true);
    auto* gm = engine::Node::Create("Game Manager")->AddComponent<GameManager>();
    gm->runStartRoutine = false;
    harness.StepFrame();
    ASSERT_EQ(GUIManager::GameFormat(), GetParam().format);
    BattlePageMatchFixture::SetUp();
    shots = std::filesystem::temp_directory_path() / "battle_ui_shots";
    std::filesystem::create_directories(shots);
  }
  void TearDown() override {
    engine::testing::CloseOffscreenSceneWindow(window, pass);
    BattlePageMatchFixture::TearDown();
    GameManager::FollowScreenFormat(false);
    engine::DeviceInfo::ResetForTests();
  }

  // Draws a frame, keeps its pixels and writes the screenshot `name`_<layout>.png.
  void Draw(const std::string& name) {
    harness.StepFrame();
    pixels = window.renderer().ReadPixels(window.drawableWidth(), window.drawableHeight());
    EXPECT_TRUE(window.WriteScreenshot(shots / (name + "_" + GetParam().name + ".png")));
  }
  Rgb At(engine::Vector2 canvas) const {
    const engine::Vector2 w = window.CanvasToWindow(canvas);
    const int x = std::clamp(int(w.x), 0, window.drawableWidth() - 1);
    const int y = std::clamp(int(w.y), 0, window.drawableHeight() - 1);
    const std::size_t i = (std::size_t(y) * std::size_t(window.drawableWidth()) + std::size_t(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }
  static engine::UiRect RectOf(const engine::Node& node) { return engine::PointerRouter::ScreenRect(node); }
  // Pixels of the canvas rectangle `r` for which `counts` holds.
  int Count(const engine::UiRect& r, const std::function<bool(Rgb)>& counts) const {
    const engine::Vector2 a = window.CanvasToWindow(r.min), b = window.CanvasToWindow(r.max);
    int n = 0;
    for (int y = int(std::min(a.y, b.y)); y < int(std::max(a.y, b.y)); ++y)
      for (int x = int(std::min(a.x, b.x)); x < int(std::max(a.x, b.x)); ++x) {
        if (x < 0 || y < 0 || x >= window.drawableWidth() || y >= window.drawableHeight()) continue;
        const std::size_t i = (std::size_t(y) * std::size_t(window.drawableWidth()) + std::size_t(x)) * 4;
        n += counts({pixels[i], pixels[i + 1], pixels[i + 2]});
      }
    return n;
  }
  // The whole rectangle lies on the screen.
  bool OnScreen(const engine::UiRect& r) const {
    const engine::Vector2 a = window.CanvasToWindow(r.min), b = window.CanvasToWindow(r.max);
    auto in = [&](engine::Vector2 p) {
      return p.x >= -1 && p.y >= -1 && p.x <= window.drawableWidth() + 1 && p.y <= window.drawableHeight() + 1;
    };
    return in(a) && in(b);
  }

  engine::DesktopWindow window;

  std::shared_ptr<engine::Scene3dRenderPass> pass;
  std::vector<std::uint8_t> pixels;
  std::filesystem::path shots;
};

}  // namespace Skarnvald::testing
