// The scripted two-fight round over WSS with the real battlefield, drawn mid-fight through
// the desktop window's 3D pass (Mesa llvmpipe on SDL's offscreen driver when there is no
// display). Checks are coarse: colours in regions around projected points, never images.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "battlefield/battle_camera.h"
#include "battlefield/board_captain.h"
#include "battlefield/board_unit.h"
#include "battlefield/testdata/battlefield_match_fixture.h"
#include "engine/core/device_info.h"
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
    R"({"id":"p2","name":"Grelbo","health":100,"captain":{"type":"ordrugg_one"}},)"
    R"({"id":"p3","name":"Three","health":100,"captain":{"type":"ordrugg_one"}},)"
    R"({"id":"p4","name":"Four","health":100,"captain":{"type":"vaelorin_prime"}}])";

// The own fight (own player north, one unit entering mid-fight) and a fight of two others.
constexpr const char* kRound = R"({"action":"round","reports":[
 {"id":"f1","time":2000,"players":["p2","u-42"],
  "units":[{"id":"m1","pid":"u-42","type":9,"x":1,"y":4},{"id":"o1","pid":"u-42","type":9,"x":-1,"y":-1},
           {"id":"e1","pid":"p2","type":9,"x":1,"y":1}],
  "ticks":[
   {"t":100,"e":[{"uid":"m1","type":"move","tile":{"x":1,"y":3}},{"uid":"e1","type":"attack","target":"m1","attackSpeed":1.0}]},
   {"t":500,"e":[{"uid":"m1","type":"hit","by":"e1","damage":50,"damageType":"normal","health":450,"armor":3}]},
   {"t":600,"e":[{"uid":"o1","type":"unit_tile","tile":{"x":3,"y":5}}]},
   {"t":1200,"e":[{"uid":"e1","type":"dead"}]}]},
 {"id":"f2","time":1500,"players":["p3","p4"],
  "units":[{"id":"x1","pid":"p3","type":9,"x":2,"y":2},{"id":"x2","pid":"p4","type":9,"x":2,"y":3}],
  "ticks":[{"t":200,"e":[{"uid":"x1","type":"attack","target":"x2","attackSpeed":1.0}]},
           {"t":400,"e":[{"uid":"x2","type":"hit","by":"x1","damage":30,"health":470,"armor":4}]}]}]})";

struct Rgb {
  int r = 0, g = 0, b = 0;
};

float Distance(Rgb a, Rgb b) {
  const float dr = float(a.r - b.r), dg = float(a.g - b.g), db = float(a.b - b.b);
  return std::sqrt(dr * dr + dg * dg + db * db);
}
Rgb ToRgb(engine::Color c) {
  return {int(std::lround(c.r * 255)), int(std::lround(c.g * 255)), int(std::lround(c.b * 255))};
}

class BattlefieldDrawnTest : public testing::BattlefieldMatchTest {
 protected:
  static constexpr int kWidth = 960, kHeight = 540;

  void SetUp() override {
    BattlefieldMatchTest::SetUp();
    if (HasFatalFailure()) return;
    std::string error;
    pass_ = engine::testing::OpenOffscreenSceneWindow(window_, harness.world(), kWidth, kHeight,
                                                      "skv_battlefield_drawn_test_cache", false, &error);
    if (!pass_) GTEST_SKIP() << "no GL context: " << error;
  }
  void TearDown() override {
    engine::testing::CloseOffscreenSceneWindow(window_, pass_);
    BattlefieldMatchTest::TearDown();
    engine::DeviceInfo::ResetForTests();
  }

  // Plays the round up to the playback clock `seconds`.
  void PlayRoundUntil(float seconds) {
    StartMatchServer();
    Send(R"({"action":"enter","gameId":"g-2","realm":{"name":"ostrel"}})", [&] { return engine->SceneIsReady(); });
    Send(std::string(R"({"action":"buyround","countdown":30000,)") + kPlayers +
             R"(,"shopData":{"units":[],"isLocked":false,"rerollCost":2,"freeUnits":0},)"
             R"("bench":{"units":[]},"board":{"units":[{"id":"m1","pid":"u-42","type":9,"x":1,"y":1}]}})",
         [&] { return InState(State::BUY_ROUND); });
    Send(R"({"action":"buyroundend","countdown":1000})", [&] { return InState(State::BUY_ROUND_END); });
    Send(kRound, [&] {
      return engine->CurrentBattleInfo()->BattleReports && !engine->CurrentBattleInfo()->BattleReports->empty();
    });
    Send(R"({"action":"startround"})", [&] { return InState(State::PLAYBACK); });
    ASSERT_TRUE(StepUntil([&] { return engine->PlaybackTickTimer() >= seconds; }));
  }

  engine::Camera* Camera() const { return Battlefield()->battlefieldCamera->cam; }

  // Draws the frame and keeps its pixels; the camera takes the window's aspect first.
  void Draw() {
    Battlefield()->battlefieldCamera->SetupCamera(float(kWidth) / float(kHeight));
    harness.StepFrame();
    pixels_ = window_.renderer().ReadPixels(window_.drawableWidth(), window_.drawableHeight());
  }
  void Screenshot(const std::string& name) {
    const auto folder = std::filesystem::temp_directory_path() / "skv_battlefield_drawn";
    std::filesystem::create_directories(folder);
    const auto file = folder / name;
    ASSERT_TRUE(window_.renderer().WriteScreenshot(file, window_.drawableWidth(), window_.drawableHeight()));
    std::error_code ignored;
    std::filesystem::copy_file(file, std::filesystem::temp_directory_path() / name,
                               std::filesystem::copy_options::overwrite_existing, ignored);
  }
  // Screen pixels from the bottom left, as WorldToScreenPoint gives them.
  Rgb At(int x, int y) const {
    const int w = window_.drawableWidth(), h = window_.drawableHeight();
    const int px = std::clamp(x, 0, w - 1), py = std::clamp(h - 1 - y, 0, h - 1);
    const std::size_t i = (std::size_t(py) * std::size_t(w) + std::size_t(px)) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }
  engine::Vector3 Project(engine::Vector3 world) const { return Camera()->WorldToScreenPoint(world); }
  bool OnScreen(engine::Vector3 s) const { return s.z > 0 && s.x >= 0 && s.x < kWidth && s.y >= 0 && s.y < kHeight; }
  // The largest distance from every colour of `others` found in a square around `s`.
  float MostDistinctIn(engine::Vector3 s, int radius, const std::vector<Rgb>& others) const {
    float best = 0;
    for (int dy = -radius; dy <= radius; dy += 2)
      for (int dx = -radius; dx <= radius; dx += 2) {
        const Rgb c = At(int(s.x) + dx, int(s.y) + dy);
        float nearest = 1e9f;
        for (const Rgb& o : others) nearest = std::min(nearest, Distance(c, o));
        best = std::max(best, nearest);
      }
    return best;
  }
  Rgb Background() const { return ToRgb(Camera()->backgroundColor); }
  // The board colours at empty tiles of the board in focus: two neighbours in each half,
  // so both shades of the checker, each drawn over the clear colour.
  std::vector<Rgb> Ground(BattleBoard* board) const {
    std::vector<Rgb> colours;
    for (auto [x, y] : {std::pair{4, 1}, {5, 1}, {4, 4}, {5, 4}}) {
      SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
      EXPECT_FALSE(board->BoardPositionIsOccupied({float(x), float(y)}));
      const engine::Vector3 s = Project(board->BoardPositionToWorldSpace({float(x), float(y)}));
      EXPECT_TRUE(OnScreen(s));
      colours.push_back(At(int(s.x), int(s.y)));
      EXPECT_GT(Distance(colours.back(), Background()), 30);
    }
    // The halves differ from each other.
    EXPECT_GT(Distance(colours[0], colours[2]), 40);
    return colours;
  }
  // Each unit's body (half a tile up from its feet) stands out from the clear colour and
  // from the empty tiles around it.
  void ExpectUnitsDrawn(const std::vector<BoardUnit*>& units, const std::vector<Rgb>& ground) {
    std::vector<Rgb> others = ground;
    others.push_back(Background());
    for (BoardUnit* unit : units) {
      SCOPED_TRACE(unit->node()->name());
      ASSERT_TRUE(unit->node()->activeInHierarchy());
      const engine::Vector3 s = Project(unit->node()->position() + engine::Vector3{0, 0.5f, 0});
      ASSERT_TRUE(OnScreen(s)) << s.x << "," << s.y;
      EXPECT_GT(MostDistinctIn(s, 10, others), 70) << "at " << s.x << "," << s.y;
    }
  }

  engine::DesktopWindow window_;
  std::shared_ptr<engine::Scene3dRenderPass> pass_;
  std::vector<std::uint8_t> pixels_;
};

TEST_F(BattlefieldDrawnTest, MidFightBothBoardsTheirHalvesUnitsAndCaptainsAreDrawn) {
  PlayRoundUntil(0.7f);
  BattlefieldController* bf = Battlefield();
  ASSERT_NE(bf, nullptr);
  BattleBoard* primary = bf->battleBoardPrimary;
  ASSERT_EQ(bf->ActiveBattleBoard(), primary);

  Draw();
  Screenshot("battlefield_mid_fight.png");
  // Both halves of the board in focus, both tile shades of each, are drawn over the clear colour.
  const std::vector<Rgb> ground = Ground(primary);
  ExpectUnitsDrawn({Unit("m1"), Unit("o1"), Unit("e1")}, ground);
  // The captains at their stand positions, over the realm's ground in front of them.
  ASSERT_EQ(bf->CurrentVisibleBoardCaptains().size(), 2u);
  for (BoardCaptain* captain : bf->CurrentVisibleBoardCaptains()) {
    SCOPED_TRACE(captain->node()->name());
    const engine::Vector3 s = Project(captain->node()->position() + engine::Vector3{0, 0.6f, 0});
    ASSERT_TRUE(OnScreen(s)) << s.x << "," << s.y;
    const engine::Vector3 front = Project(captain->node()->position() + engine::Vector3{0, 0, -1.5f});
    ASSERT_TRUE(OnScreen(front));
    const Rgb realmGround = At(int(front.x), int(front.y));
    EXPECT_GT(Distance(realmGround, Background()), 30);
    EXPECT_GT(MostDistinctIn(s, 12, {Background(), realmGround}), 40);
  }

  // The other fight, brought into focus, shows on the other board.
  engine->OnAction_ParticipantClicked.Invoke(engine->CurrentBattleInfo()->GetPlayerFromID("p3"));
  BattleBoard* secondary = bf->battleBoardSecondary;
  ASSERT_EQ(bf->ActiveBattleBoard(), secondary);
  Draw();
  Screenshot("battlefield_other_fight.png");
  ExpectUnitsDrawn({Unit("x1"), Unit("x2")}, Ground(secondary));
}

}  // namespace
}  // namespace Skarnvald
