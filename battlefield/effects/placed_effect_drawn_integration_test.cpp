// A unit dropped by hand on a new cell of the own board, drawn through the desktop
// window's 3D pass (Mesa llvmpipe on SDL's offscreen driver when there is no display):
// the ground ripple lies flat on that cell, under the unit, and on no other cell. Checks
// are coarse colours in regions around projected points, never images.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "battlefield/battle_board.h"
#include "battlefield/battle_camera.h"
#include "battlefield/board_unit.h"
#include "battlefield/effects/testdata/effects_fixture.h"
#include "battlefield/effects/vfx_animate_material_float_value.h"
#include "battlefield/testdata/battlefield_match_fixture.h"
#include "engine/core/device_info.h"
#include "engine/core/node.h"
#include "engine/desktop/desktop_window.h"
#include "engine/desktop/gl_renderer.h"
#include "engine/media/camera.h"
#include "engine/scene3d_gl/scene3d_render_pass.h"
#include "engine/scene3d_gl/testdata/offscreen_scene_window.h"

namespace Skarnvald {
namespace {

using State = BattleEngine::State;
using Type = AddressConfig::EffectType;

constexpr const char* kPlayers =
    R"("players":[{"id":"u-42","name":"Me","health":100,"captain":{"type":"vaelorin_prime"}},)"
    R"({"id":"p2","name":"Grelbo","health":100,"captain":{"type":"ordrugg_one"}}])";

struct Rgb {
  int r = 0, g = 0, b = 0;
};
float Distance(Rgb a, Rgb b) {
  const float dr = float(a.r - b.r), dg = float(a.g - b.g), db = float(a.b - b.b);
  return std::sqrt(dr * dr + dg * dg + db * db);
}

class PlacedEffectDrawnTest : public testing::BattlefieldMatchTest {
 protected:
  static constexpr int kWidth = 960, kHeight = 540;

  void SetUp() override {
    BattlefieldMatchTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(testing::StartEffects(harness, false));
    std::string error;
    pass_ = engine::testing::OpenOffscreenSceneWindow(window_, harness.world(), kWidth, kHeight,
                                                      "skv_placed_effect_drawn_test_cache", false, &error);
    if (!pass_) GTEST_SKIP() << "no GL context: " << error;
  }
  void TearDown() override {
    engine::testing::CloseOffscreenSceneWindow(window_, pass_);
    BattlefieldMatchTest::TearDown();
    engine::DeviceInfo::ResetForTests();
  }

  void Draw(const char* name) {
    Battlefield()->battlefieldCamera->SetupCamera(float(kWidth) / float(kHeight));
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
  // The world point of a cell of the board, on its surface.
  static engine::Vector3 Cell(BattleBoard* board, float x, float y) {
    return board->unitHolder->TransformPoint({x, 0.02f, y});
  }

  engine::DesktopWindow window_;
  std::shared_ptr<engine::Scene3dRenderPass> pass_;
  std::vector<std::uint8_t> pixels_;
};

TEST_F(PlacedEffectDrawnTest, TheGroundRippleLiesOnTheCellTheUnitWasDroppedOn) {
  StartMatchServer();
  Send(R"({"action":"enter","gameId":"g-5","realm":{"name":"ostrel"}})", [&] { return engine->SceneIsReady(); });
  Send(std::string(R"({"action":"buyround","countdown":30000,)") + kPlayers +
           R"(,"shopData":{"units":[],"isLocked":false,"rerollCost":2,"freeUnits":0},)"
           R"("bench":{"units":[]},"board":{"units":[{"id":"m1","pid":"u-42","type":9,"x":1,"y":1}]}})",
       [&] { return InState(State::BUY_ROUND); });
  BoardUnit* m1 = Unit("m1");
  ASSERT_NE(m1, nullptr);
  BattleBoard* board = m1->GetBattleBoard();
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(StepUntil([&] { return m1->Controller() != nullptr; })) << "the unit's model";
  ASSERT_EQ(Battlefield()->ActiveBattleBoard(), board);
  Draw("skv_placed_effect_before.png");
  const Rgb cellBefore = At(int(Project(Cell(board, 2.3f, 1)).x), int(Project(Cell(board, 2.3f, 1)).y));

  board->PlaceBoardUnitOnBoardPosition(m1, true, {2, 1});
  VFX_AnimateMaterialFloatValue* ripple = nullptr;
  ASSERT_TRUE(StepUntil([&] {
    for (int i = 0; i < board->node()->childCount() && !ripple; ++i)
      if (auto* v = board->node()->GetChild(i)->GetComponent<VFX_AnimateMaterialFloatValue>();
          v && v->type == Type::GENERAL_BOARD_PLACEMENT_GROUND_QUAKE && v->isOutOfPool())
        ripple = v;
    return ripple != nullptr;
  }));
  ASSERT_TRUE(ripple->isAnimating());
  Draw("skv_placed_effect.png");

  const engine::Color c = ripple->objectRenderer->drawnMaterial()->color() * ripple->objectRenderer->tintColor;
  const Rgb disc{int(std::lround(c.r * 255)), int(std::lround(c.g * 255)), int(std::lround(c.b * 255))};
  ASSERT_GT(Distance(disc, cellBefore), 60) << "the ripple stands out against the bare tile";
  // Beside the unit's feet on its new cell (the unit stands on the disc's middle).
  EXPECT_GT(CountNear(Cell(board, 2.32f, 1), 3, disc, 45), 20) << "on the dropped-on cell, right of the unit";
  EXPECT_GT(CountNear(Cell(board, 1.68f, 1), 3, disc, 45), 20) << "and left of it";
  // Nowhere else: not on the cell the unit came from, nor on another one.
  for (auto [x, y] : {std::pair{1.3f, 1.0f}, std::pair{4.3f, 1.0f}, std::pair{2.3f, 3.0f}}) {
    SCOPED_TRACE(::testing::Message() << "cell " << x << ", " << y);
    EXPECT_EQ(CountNear(Cell(board, x, y), 3, disc, 45), 0);
  }

  // It runs once and is gone from the board.
  ASSERT_TRUE(StepUntil([&] { return !ripple->isOutOfPool(); }));
  Draw("skv_placed_effect_after.png");
  EXPECT_EQ(CountNear(Cell(board, 2.32f, 1), 3, disc, 45), 0);
}

}  // namespace
}  // namespace Skarnvald
