// A scripted fight drawn through the desktop window's 3D pass (Mesa llvmpipe on SDL's
// offscreen driver when there is no display): a stunned unit shows the stun effect's
// yellow halo above its head, a unit beside it does not. Checks are coarse colours in
// regions around projected points, never images.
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
#include "battlefield/effects/vfx.h"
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

constexpr const char* kPlayers =
    R"("players":[{"id":"u-42","name":"Me","health":100,"captain":{"type":"vaelorin_prime"}},)"
    R"({"id":"p2","name":"Grelbo","health":100,"captain":{"type":"ordrugg_one"}}])";

constexpr const char* kRound = R"({"action":"round","reports":[
 {"id":"f1","time":3000,"players":["u-42","p2"],
  "units":[{"id":"m1","pid":"u-42","type":9,"x":1,"y":1},{"id":"e1","pid":"p2","type":9,"x":2,"y":4},
           {"id":"e2","pid":"p2","type":9,"x":4,"y":4}],
  "effects":[{"effect":"PoisonTongue","uid":"e2"},{"effect":"RageOfDraggoth","uid":"m1"}],
  "ticks":[{"t":200,"e":[{"uid":"e1","effect":"stun","duration":2}]},
           {"t":2900,"e":[{"uid":"m1","type":"mana","amount":10}]}]}]})";

struct Rgb {
  int r = 0, g = 0, b = 0;
};
float Distance(Rgb a, Rgb b) {
  const float dr = float(a.r - b.r), dg = float(a.g - b.g), db = float(a.b - b.b);
  return std::sqrt(dr * dr + dg * dg + db * db);
}

class StunEffectDrawnTest : public testing::BattlefieldMatchTest {
 protected:
  static constexpr int kWidth = 960, kHeight = 540;

  void SetUp() override {
    BattlefieldMatchTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(testing::StartEffects(harness, false));
    std::string error;
    pass_ = engine::testing::OpenOffscreenSceneWindow(window_, harness.world(), kWidth, kHeight,
                                                      "skv_effects_drawn_test_cache", false, &error);
    if (!pass_) GTEST_SKIP() << "no GL context: " << error;
  }
  void TearDown() override {
    engine::testing::CloseOffscreenSceneWindow(window_, pass_);
    BattlefieldMatchTest::TearDown();
    engine::DeviceInfo::ResetForTests();
  }

  void Draw() {
    Battlefield()->battlefieldCamera->SetupCamera(float(kWidth) / float(kHeight));
    harness.StepFrame();
    pixels_ = window_.renderer().ReadPixels(window_.drawableWidth(), window_.drawableHeight());
    const auto file = std::filesystem::temp_directory_path() / "skv_effects_stun.png";
    window_.renderer().WriteScreenshot(file, window_.drawableWidth(), window_.drawableHeight());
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
  // Pixels near `colour` in a square around the projection of `world`, and their mean height.
  int CountNear(engine::Vector3 world, int radius, Rgb colour, float tolerance, float* meanY = nullptr) const {
    const engine::Vector3 s = Project(world);
    int count = 0;
    float sumY = 0;
    for (int dy = -radius; dy <= radius; ++dy)
      for (int dx = -radius; dx <= radius; ++dx)
        if (Distance(At(int(s.x) + dx, int(s.y) + dy), colour) < tolerance) {
          ++count;
          sumY += s.y + float(dy);
        }
    if (meanY) *meanY = count ? sumY / float(count) : 0;
    return count;
  }

  engine::DesktopWindow window_;
  std::shared_ptr<engine::Scene3dRenderPass> pass_;
  std::vector<std::uint8_t> pixels_;
};

TEST_F(StunEffectDrawnTest, TheStunnedUnitShowsTheYellowHaloAboveItsHead) {
  StartMatchServer();
  Send(R"({"action":"enter","gameId":"g-9","realm":{"name":"ostrel"}})", [&] { return engine->SceneIsReady(); });
  Send(std::string(R"({"action":"buyround","countdown":30000,)") + kPlayers +
           R"(,"shopData":{"units":[],"isLocked":false,"rerollCost":2,"freeUnits":0},)"
           R"("bench":{"units":[]},"board":{"units":[{"id":"m1","pid":"u-42","type":9,"x":1,"y":1}]}})",
       [&] { return InState(State::BUY_ROUND); });
  Send(R"({"action":"buyroundend","countdown":1000})", [&] { return InState(State::BUY_ROUND_END); });
  Send(kRound, [&] {
    return engine->CurrentBattleInfo()->BattleReports && !engine->CurrentBattleInfo()->BattleReports->empty();
  });
  Send(R"({"action":"startround"})", [&] { return InState(State::PLAYBACK); });
  ASSERT_TRUE(StepUntil([&] { return engine->PlaybackTickTimer() >= 0.8f; }));

  BoardUnit* stunned = Unit("e1");
  BoardUnit* other = Unit("e2");
  ASSERT_NE(stunned, nullptr);
  ASSERT_NE(other, nullptr);
  ASSERT_EQ(Battlefield()->ActiveBattleBoard(), stunned->GetBattleBoard());
  Draw();

  const Rgb halo{255, 230, 38};
  const engine::Vector3 up{0, 1.55f, 0};
  float haloY = 0;
  const int onStunned = CountNear(stunned->node()->position() + up, 14, halo, 70, &haloY);
  EXPECT_GT(onStunned, 20) << "the halo over the stunned unit";
  EXPECT_EQ(CountNear(other->node()->position() + up, 14, halo, 70), 0) << "nothing over the unit beside it";
  // Above the unit: the halo's pixels sit higher on the screen than the unit's body.
  EXPECT_GT(haloY, Project(stunned->node()->position() + engine::Vector3{0, 0.6f, 0}).y + 10);
  // The families differ in colour: a green debuff ring at the feet of the unit beside it,
  // an orange fire ring at the own unit's feet.
  const engine::Vector3 feet{0, 0.05f, 0};
  EXPECT_GT(CountNear(other->node()->position() + feet, 16, Rgb{89, 242, 51}, 80), 10);
  EXPECT_GT(CountNear(Unit("m1")->node()->position() + feet, 16, Rgb{255, 107, 20}, 80), 10);
  EXPECT_EQ(CountNear(other->node()->position() + feet, 16, Rgb{255, 107, 20}, 60), 0);
}

}  // namespace
}  // namespace Skarnvald
