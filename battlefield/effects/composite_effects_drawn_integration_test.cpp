// A scripted fight drawn through the desktop window's 3D pass (Mesa llvmpipe on SDL's
// offscreen driver when there is no display): a unit under the boon of mutation shows the
// frog in place of its model, and a glory seeker of level 2 shows two of its three coins
// above its head. Checks are coarse colours in regions around projected points.
#include <gtest/gtest.h>

#include <string>

#include "battlefield/board_unit.h"
#include "battlefield/effects/testdata/effects_drawn_fixture.h"
#include "engine/core/node.h"

namespace Skarnvald {
namespace {

using State = BattleEngine::State;
using testing::Rgb;

constexpr const char* kRound = R"({"action":"round","reports":[
 {"id":"f1","time":3000,"players":["u-42","p2"],
  "units":[{"id":"m1","pid":"u-42","type":9,"x":1,"y":1},{"id":"e1","pid":"p2","type":9,"x":2,"y":4},
           {"id":"e2","pid":"p2","type":9,"x":4,"y":4}],
  "ticks":[{"t":100,"e":[{"uid":"e2","effect":"BoonOfMutation","duration":2},{"uid":"m1","effect":"GlorySeeker","level":2}]},
           {"t":2900,"e":[{"uid":"m1","type":"mana","amount":10}]}]}]})";

constexpr const char* kPlayers =
    R"("players":[{"id":"u-42","name":"Me","health":100,"captain":{"type":"vaelorin_prime"}},)"
    R"({"id":"p2","name":"Grelbo","health":100,"captain":{"type":"ordrugg_one"}}])";

class CompositeEffectsDrawnTest : public testing::EffectsDrawnTest {
 protected:
  // A point in the unit's own space, in the world.
  engine::Vector3 On(const char* id, engine::Vector3 local) const { return Unit(id)->node()->TransformPoint(local); }
};

TEST_F(CompositeEffectsDrawnTest, TheFrogStandsInForTheModelAndTwoCoinsShowForLevelTwo) {
  StartMatchServer();
  Send(R"({"action":"enter","gameId":"g-4","realm":{"name":"ostrel"}})", [&] { return engine->SceneIsReady(); });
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
  for (const char* id : {"m1", "e1", "e2"}) ASSERT_NE(Unit(id), nullptr) << id;
  ASSERT_EQ(Battlefield()->ActiveBattleBoard(), Unit("e2")->GetBattleBoard());
  Draw("skv_composite_effects.png");

  const Rgb torso{115, 51, 153}, frog{38, 140, 89}, coin{255, 204, 26};
  // The unit beside it shows its model; the mutated one shows the frog instead.
  EXPECT_GT(CountNear(On("e1", {0, 0.55f, 0}), 4, torso, 50), 20) << "the model's torso";
  EXPECT_EQ(CountNear(On("e2", {0, 0.55f, 0}), 4, torso, 50), 0) << "no torso on the frog";
  EXPECT_GT(CountNear(On("e2", {0, 0.2f, 0}), 4, frog, 45), 20) << "the frog";
  EXPECT_EQ(CountNear(On("e1", {0, 0.2f, 0}), 4, frog, 45), 0);
  // Coins above the head: the first two of three.
  EXPECT_GT(CountNear(On("m1", {-0.45f, 1.7f, 0}), 2, coin, 60), 4) << "coin 1";
  EXPECT_GT(CountNear(On("m1", {0, 1.7f, 0}), 2, coin, 60), 4) << "coin 2";
  EXPECT_EQ(CountNear(On("m1", {0.45f, 1.7f, 0}), 2, coin, 60), 0) << "no third coin at level 2";

  // After the duration the model is back.
  ASSERT_TRUE(StepUntil([&] { return engine->PlaybackTickTimer() >= 2.3f; }));
  Draw("skv_composite_effects_after.png");
  EXPECT_GT(CountNear(On("e2", {0, 0.55f, 0}), 4, torso, 50), 20) << "the model is back";
  EXPECT_EQ(CountNear(On("e2", {0, 0.2f, 0}), 4, frog, 45), 0) << "the frog is gone";
}

}  // namespace
}  // namespace Skarnvald
