// A scripted fight over WSS with the real battlefield and the client's effect templates:
// the report's effect events that name the timed and composite general effects reach
// their controllers and act on the real unit models (meshes hidden, the model swapped for
// a frog, arrows by target count, coins by level), and a death ends what it must.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>

#include "battlefield/battle_board.h"
#include "battlefield/board_unit.h"
#include "battlefield/effects/coins.h"
#include "battlefield/effects/fluid_firing_style_arrows.h"
#include "battlefield/effects/frog_mutation.h"
#include "battlefield/effects/testdata/effects_fixture.h"
#include "battlefield/testdata/battlefield_match_fixture.h"
#include "engine/core/node.h"
#include "engine/scene3d/mesh_renderer.h"
#include "engine/scene3d/particle_system.h"

namespace Skarnvald {
namespace {

using State = BattleEngine::State;
using Type = AddressConfig::EffectType;

constexpr const char* kPlayers =
    R"("players":[{"id":"u-42","name":"Me","health":100,"captain":{"type":"vaelorin_prime"}},)"
    R"({"id":"p2","name":"Grelbo","health":100,"captain":{"type":"ordrugg_one"}}])";

// Event times are in milliseconds, durations in seconds. The invisibility of e1 starts at 200 and
// lasts 1 s, so it ends near 1.2 s on the playback clock. The mutation of e2 starts at 300 and
// would last until 3.3 s, but the death at 1000 cuts it short. The mana event at 2400 lies past
// the last check.
constexpr const char* kRound = R"({"action":"round","reports":[
 {"id":"f1","time":2500,"players":["u-42","p2"],
  "units":[{"id":"m1","pid":"u-42","type":9,"x":1,"y":1},{"id":"e1","pid":"p2","type":9,"x":1,"y":4},
           {"id":"e2","pid":"p2","type":9,"x":3,"y":4}],
  "ticks":[
   {"t":200,"e":[{"uid":"e1","effect":"invisibility","duration":1}]},
   {"t":300,"e":[{"uid":"e2","effect":"BoonOfMutation","duration":3}]},
   {"t":400,"e":[{"uid":"m1","effect":"FluidFiringStyle","targets":2},{"uid":"m1","effect":"GlorySeeker","level":2}]},
   {"t":1000,"e":[{"uid":"e2","type":"dead"}]},
   {"t":2400,"e":[{"uid":"m1","type":"mana","amount":10}]}]}]})";

class GeneralEffectPlaybackTest : public testing::BattlefieldMatchTest {
 protected:
  void SetUp() override {
    BattlefieldMatchTest::SetUp();
    // A fatal assertion in the base SetUp returns from that function only, so its failure has to
    // be looked for here before the harness is used.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(testing::StartEffects(harness, false));
  }
  // Takes the client from entering the realm through the buy round to playback. The order is that
  // of the match, and each message is paired with the state or data that shows it has been taken
  // in.
  void StartFight() {
    StartMatchServer();
    Send(R"({"action":"enter","gameId":"g-6","realm":{"name":"ostrel"}})", [&] { return engine->SceneIsReady(); });
    Send(std::string(R"({"action":"buyround","countdown":30000,)") + kPlayers +
             R"(,"shopData":{"units":[],"isLocked":false,"rerollCost":2,"freeUnits":0},)"
             R"("bench":{"units":[]},"board":{"units":[{"id":"m1","pid":"u-42","type":9,"x":1,"y":1}]}})",
         [&] { return InState(State::BUY_ROUND); });
    Send(R"({"action":"buyroundend","countdown":1000})", [&] { return InState(State::BUY_ROUND_END); });
    Send(kRound, [&] {
      return engine->CurrentBattleInfo()->BattleReports && !engine->CurrentBattleInfo()->BattleReports->empty();
    });
    server.WsSend(R"({"action":"startround"})");
    ASSERT_TRUE(StepUntil([&] { return InState(State::PLAYBACK); }));
    // The checks read meshes and rotation holders, so all three units must have their controllers
    // before the test goes on.
    for (const char* id : {"m1", "e1", "e2"})
      ASSERT_TRUE(StepUntil([&] { return Unit(id) && Unit(id)->Controller(); })) << id << "'s model";
  }
  // Waits on the playback clock, not on time stepped by the test, so 0.25 here means just after
  // the report's t of 200.
  void StepUntilClock(float seconds) {
    ASSERT_TRUE(StepUntil([&] { return engine->PlaybackTickTimer() >= seconds; })) << seconds;
    // A first instance of a type comes one content-store round trip after its event.
    harness.StepFrames(3);
  }
  // Enabled skinned meshes of the unit's model, of all it has.
  std::pair<int, int> Meshes(const std::string& id) const {
    // Counts by the renderer's own enabled flag. A model hidden through an inactive rotation
    // holder would still count as shown, which is why the swapped model is checked with activeSelf
    // instead.
    auto all = Unit(id)->rotationHolder->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true);
    int on = 0;
    for (auto* r : all) on += r->enabled() ? 1 : 0;
    return {on, static_cast<int>(all.size())};
  }
  // Searches direct children only and skips instances that are back in the pool. The first match
  // decides: if it has no T, the result is null.
  template <typename T>
  static T* Part(engine::Node* parent, Type type) {
    for (int i = 0; i < parent->childCount(); ++i)
      if (VFX* v = parent->GetChild(i)->GetComponent<VFX>(); v && v->type == type && v->isOutOfPool())
        return v->node()->GetComponent<T>();
    return nullptr;
  }
  // One digit per entry, in list order, so "0110" means the second and third of four are active.
  // An entry whose object is gone gives 0.
  template <typename List>
  static std::string Shown(const List& parts) {
    std::string out;
    for (const auto& p : parts) {
      engine::Node* n = nullptr;
      if (auto* got = p.Get()) {
        // Chosen at compile time because the lists hold different things: a node is used as it is,
        // a component is asked for its node.
        if constexpr (std::is_same_v<std::decay_t<decltype(*got)>, engine::Node>)
          n = got;
        else
          n = got->node();
      }
      out += n && n->activeSelf() ? '1' : '0';
    }
    return out;
  }
};

TEST_F(GeneralEffectPlaybackTest, TimedAndCompositeEffectEventsActOnTheirUnitsModels) {
  StartFight();
  const auto [e1Shown, e1All] = Meshes("e1");
  // Without this, the later check for zero enabled meshes would also pass on a model that has
  // none.
  ASSERT_GT(e1All, 0) << "the unit model has skinned meshes";
  ASSERT_EQ(e1Shown, e1All);

  StepUntilClock(0.25f);
  EXPECT_EQ(Meshes("e1").first, 0) << "invisible";
  EXPECT_EQ(Meshes("m1").first, Meshes("m1").second) << "the others stay visible";
  EXPECT_TRUE(Unit("e2")->rotationHolder->activeSelf());

  StepUntilClock(0.35f);
  EXPECT_FALSE(Unit("e2")->rotationHolder->activeSelf()) << "the model is swapped";
  // The frog hangs under the unit's own node: the rotation holder is inactive by now and would
  // hide it too.
  FrogMutation* frog = Part<FrogMutation>(Unit("e2")->node(), Type::ULTIMATE_AVIZOR_SHAMAN_BOON_OF_MUTATION);
  ASSERT_NE(frog, nullptr);
  EXPECT_TRUE(frog->frogObj.Get()->activeSelf()) << "for the frog";

  StepUntilClock(0.45f);
  // The arrows are children of the rotation holder, the coins below of the unit's node. Part looks
  // one level deep, so each needs its exact parent.
  auto* arrows =
      Part<FluidFiringStyleArrows>(Unit("m1")->rotationHolder, Type::PASSIVE_ULVASHI_REAVER_FLUID_FIRING_STYLE);
  ASSERT_NE(arrows, nullptr);
  EXPECT_EQ(Shown(arrows->arrows), "0110") << "two targets, two arrows";
  auto* coins = Part<Coins>(Unit("m1")->node(), Type::PASSIVE_AEROLANT_GLORY_SEEKER);
  ASSERT_NE(coins, nullptr);
  // Coins with an index below the level are on: 0 and 1 are below 2, the third coin's index 2 is
  // not.
  EXPECT_EQ(Shown(coins->coinsVFXs), "110") << "level 2, two coins";

  // Just after the death at 1.0 s and still before 1.2 s, so e1's invisibility has not ended yet.
  StepUntilClock(1.05f);
  EXPECT_TRUE(Unit("e2")->rotationHolder->activeSelf()) << "the model is back at the death, 2 s early";
  EXPECT_FALSE(frog->frogObj.Get()->activeSelf());
  StepUntilClock(1.25f);
  EXPECT_EQ(Meshes("e1").first, e1All) << "visible again after the duration";
}

}  // namespace
}  // namespace Skarnvald
