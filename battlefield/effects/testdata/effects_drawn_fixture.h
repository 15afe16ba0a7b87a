#pragma once
// The real battlefield of a scripted match drawn through the desktop window's 3D pass
// (Mesa llvmpipe on SDL's offscreen driver when there is no display), with the client's
// effects started. Checks are coarse colours in regions around projected points, never
// images; every drawing is also written to the temporary directory to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "battlefield/battle_camera.h"
#include "battlefield/effects/testdata/effects_fixture.h"
#include "battlefield/testdata/battlefield_match_fixture.h"
#include "engine/core/device_info.h"
#include "engine/desktop/desktop_window.h"
#include "engine/desktop/gl_renderer.h"
#include "engine/media/camera.h"
#include "engine/scene3d_gl/scene3d_render_pass.h"
#include "engine/scene3d_gl/testdata/offscreen_scene_window.h"

namespace Skarnvald::testing {

struct Rgb {
  int r = 0, g = 0, b = 0;
};
inline float Distance(Rgb a, Rgb b) {
  const float dr = float(a.r - b.r), dg = float(a.g - b.g), db = float(a.b - b.b);
  return std::sqrt(dr * dr + dg * dg + db * db);
}

class EffectsDrawnTest : public BattlefieldMatchTest {
 protected:
  static constexpr int kWidth = 960, kHeight = 540;
  // A subclass may draw another format (portrait) by setting these in its constructor.
  int width_ = kWidth, height_ = kHeight;

  void SetUp() override {
    BattlefieldMatchTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(StartEffects(harness, false));
    std::string error;
    pass_ = engine::testing::OpenOffscreenSceneWindow(window_, harness.world(), width_, height_,
                                                      "skv_effects_drawn_fixture_cache", false, &error);
    if (!pass_) GTEST_SKIP() << "no GL context: " << error;
  }
  void TearDown() override {
    engine::testing::CloseOffscreenSceneWindow(window_, pass_);
    BattlefieldMatchTest::TearDown();
    engine::DeviceInfo::ResetForTests();
  }

  void Draw(const char* name) {
    Battlefield()->battlefieldCamera->SetupCamera(float(width_) / float(height_));
    harness.StepFrame();
    pixels_ = window_.renderer().ReadPixels(window_.drawableWidth(), window_.drawableHeight());
    window_.renderer().WriteScreenshot(std::filesystem::temp_directory_path() / name, window_.drawableWidth(),
                                       window_.drawableHeight());
  }
  // Screen pixels from the bottom left, as WorldToScreenPoint gives them.
  Rgb At(int x, int y) const {
    const int w = window_.drawableWidth(), h = window_.drawableHeight();
    const int px = std::clamp(x, 0, w - 1), py = std::clamp(h - 1 - y, 0, h - 1);
    const std::size_t i = (std::size_t(py) * std::size_t(w) + std::size_t(px)) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }
  engine::Vector3 Project(engine::Vector3 world) const {
    return Battlefield()->battlefieldCamera->cam->WorldToScreenPoint(world);
  }
  // Pixels near `colour` in a square around the projection of `world`.
  int CountNear(engine::Vector3 world, int radius, Rgb colour, float tolerance) const {
    const engine::Vector3 s = Project(world);
    int count = 0;
    for (int dy = -radius; dy <= radius; ++dy)
      for (int dx = -radius; dx <= radius; ++dx)
        count += Distance(At(int(s.x) + dx, int(s.y) + dy), colour) < tolerance ? 1 : 0;
    return count;
  }

  engine::DesktopWindow window_;
  std::shared_ptr<engine::Scene3dRenderPass> pass_;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace Skarnvald::testing
