// A scripted fight over WSS with the real battlefield and the client's effect templates:
// the report's effect events (a buff at the start, a stun, a debuff on two units, a heal,
// an event for a unit that is not there) start on their units at their tick times on the
// playback clock, and a unit's death stops only the effects played on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/battle_info.h"
#include "battlefield/battle_board.h"
#include "battlefield/board_unit.h"
#include "battlefield/effects/battle_effect_events_controller.h"
#include "battlefield/effects/effect_type_names.h"
#include "battlefield/effects/general_effect_controller.h"
#include "battlefield/effects/testdata/effects_fixture.h"
#include "battlefield/effects/vfx_particle_system.h"
#include "battlefield/testdata/battlefield_match_fixture.h"
#include "engine/core/node.h"
#include "engine/scene3d/animator.h"
#include "engine/scene3d/particle_system.h"

namespace Skarnvald {
namespace {

using State = BattleEngine::State;
using Type = AddressConfig::EffectType;

// A fragment, not a whole message: it starts at a key and ends at the closing bracket. The text
// before it must end in a comma and the text after it must begin with one.
constexpr const char* kPlayers =
    R"("players":[{"id":"u-42","name":"Me","health":100,"captain":{"type":"vaelorin_prime"}},)"
    R"({"id":"p2","name":"Grelbo","health":100,"captain":{"type":"ordrugg_one"}}])";

constexpr const char* kRound = R"({"action":"round","reports":[
 {"id":"f1","time":2500,"players":["u-42","p2"],
  "units":[{"id":"m1","pid":"u-42","type":9,"x":1,"y":1},{"id":"e1","pid":"p2","type":9,"x":1,"y":4},
           {"id":"e2","pid":"p2","type":9,"x":3,"y":4}],
  "effects":[{"effect":"Stampede","uid":"m1","duration":5}],
  "ticks":[
   {"t":300,"e":[{"uid":"e1","effect":"stun","duration":1.5}]},
   {"t":400,"e":[{"uid":"e1","effect":"PoisonTongue","duration":3},{"uid":"e2","effect":"PoisonTongue","duration":3}]},
   {"t":500,"e":[{"uid":"zz","effect":"heal"}]},
   {"t":700,"e":[{"uid":"m1","effect":"heal"}]},
   {"t":1200,"e":[{"uid":"e1","type":"dead"}]},
   {"t":2400,"e":[{"uid":"m1","type":"mana","amount":10}]}]}]})";

class EffectEventsPlaybackTest : public testing::BattlefieldMatchTest {
 protected:
  // A fatal failure in the base SetUp only returns from that function, so it is asked for here
  // before the harness is used to start the effects.
  void SetUp() override {
    BattlefieldMatchTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(testing::StartEffects(harness, false));
  }

  // Takes the match from entering to the first moments of playback. Each message goes with the
  // condition that shows it has taken effect, so the order of the calls is the order of the
  // states. It stops as soon as PLAYBACK is reached, which leaves the clock before the first tick.
  void StartFight() {
    StartMatchServer();
    Send(R"({"action":"enter","gameId":"g-7","realm":{"name":"ostrel"}})", [&] { return engine->SceneIsReady(); });
    Send(std::string(R"({"action":"buyround","countdown":30000,)") + kPlayers +
             R"(,"shopData":{"units":[],"isLocked":false,"rerollCost":2,"freeUnits":0},)"
             R"("bench":{"units":[]},"board":{"units":[{"id":"m1","pid":"u-42","type":9,"x":1,"y":1}]}})",
         [&] { return InState(State::BUY_ROUND); });
    Send(R"({"action":"buyroundend","countdown":1000})", [&] { return InState(State::BUY_ROUND_END); });
    // The pointer is tested before the list, because there may be no reports at all until the
    // round message has been handled.
    Send(kRound, [&] {
      return engine->CurrentBattleInfo()->BattleReports && !engine->CurrentBattleInfo()->BattleReports->empty();
    });
    server.WsSend(R"({"action":"startround"})");
    ASSERT_TRUE(StepUntil([&] { return InState(State::PLAYBACK); }));
  }
  // Stops in the first frame whose clock is at or past the given time, so it can overshoot by part
  // of a frame. A check that something has not happened yet needs a time clearly before its tick.
  // The clock is only waited for, never turned back, so calls must go up in time.
  void StepUntilClock(float seconds) {
    ASSERT_TRUE(StepUntil([&] { return engine->PlaybackTickTimer() >= seconds; })) << seconds;
  }
  // The effects attached to the unit's node, by type.
  std::vector<VFX_ParticleSystem*> EffectsOn(const std::string& id, Type type) const {
    // An unknown unit gives an empty list. Only direct children of the unit's node are looked at,
    // so an instance is found just as long as it hangs there.
    std::vector<VFX_ParticleSystem*> out;
    BoardUnit* unit = Unit(id);
    if (!unit) return out;
    for (int i = 0; i < unit->node()->childCount(); ++i)
      if (auto* vfx = unit->node()->GetChild(i)->GetComponent<VFX_ParticleSystem>(); vfx && vfx->type == type)
        out.push_back(vfx);
    return out;
  }
  // Counts plays, not instances: a play is in the map before its particle system has arrived from
  // the pool. No map, or no entry for the unit, counts as 0.
  std::size_t PlaysOn(const std::string& id) const {
    const auto& map = engine->CurrentBattleInfo()->CurrentEffectControllers;
    if (!map) return 0;
    auto it = map->find(id);
    return it == map->end() ? 0 : it->second.size();
  }
  // Looks for the whole line in the animator's log, so the text must match exactly. If the unit,
  // its controller or its animator is missing, the answer is false.
  bool Fired(const std::string& id, const std::string& line) const {
    BoardUnit* unit = Unit(id);
    if (!unit || !unit->Controller() || !unit->Controller()->animator) return false;
    const auto lines = unit->Controller()->animator->LogLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
};

// One fight is followed by the clock from checkpoint to checkpoint, and instances found early are
// asked again later. The checks therefore depend on staying in time order.
TEST_F(EffectEventsPlaybackTest, EffectEventsStartOnTheirUnitsAtTheirTimesAndStopWhenTheUnitDies) {
  StartFight();
  BattleEffectEventsController* player = Battlefield()->effectEventController;
  ASSERT_NE(player, nullptr);
  harness.StepFrame();

  // The report's own effects play on the first time update.
  ASSERT_LT(engine->PlaybackTickTimer(), 0.3f);
  // Fatal, because the next line takes element 0.
  ASSERT_EQ(EffectsOn("m1", Type::GENERAL_ATTACK_BUFF_UP).size(), 1u) << "the Stampede buff at time 0";
  EXPECT_TRUE(EffectsOn("m1", Type::GENERAL_ATTACK_BUFF_UP)[0]->mainParticleSystem->isPlaying());
  EXPECT_TRUE(EffectsOn("e1", Type::GENERAL_STUN).empty());

  // 50 ms before the stun's tick at 300, enough that an overshoot of a frame does not reach it.
  StepUntilClock(0.25f);
  EXPECT_TRUE(EffectsOn("e1", Type::GENERAL_STUN).empty()) << "not before its tick";
  EXPECT_FALSE(Fired("e1", "trigger PlayStun"));
  EXPECT_EQ(PlaysOn("e1"), 0u);
  StepUntilClock(0.3f);
  EXPECT_EQ(PlaysOn("e1"), 1u) << "the stun plays in the first frame at its tick";
  // Its sub-pool was empty: the instance comes one content-store round trip later.
  harness.StepFrame();
  // Kept for the rest of the test: after the death the same instance is asked whether it was
  // stopped and returned, when EffectsOn no longer lists it.
  const auto stun = EffectsOn("e1", Type::GENERAL_STUN);
  ASSERT_EQ(stun.size(), 1u);
  EXPECT_TRUE(engine::Vector3::Approximately(stun[0]->node()->localPosition(), {0, 0, 0}, 1e-5f))
      << "at the unit's origin";
  EXPECT_TRUE(Fired("e1", "trigger PlayStun"));
  // The play worked on its own copy: the configured controller stays as it was read.
  const GeneralEffectController* configured =
      EffectManager::Instance()->GeneralEffectConfig().GetEffectController(Type::GENERAL_STUN);
  ASSERT_NE(configured, nullptr);
  EXPECT_FALSE(configured->EffectHolderTransform.IsAlive());
  EXPECT_EQ(configured->GetBattleBoard(), nullptr);
  EXPECT_FALSE(configured->IsPlaying());

  // Past the ticks at 400, 500 and 700, so the poison, the skipped event and the heal can all be
  // checked at one stop.
  StepUntilClock(0.75f);
  const auto poisonE1 = EffectsOn("e1", Type::GENERAL_DEBUFF_ATTACK_SPEED);
  const auto poisonE2 = EffectsOn("e2", Type::GENERAL_DEBUFF_ATTACK_SPEED);
  ASSERT_EQ(poisonE1.size(), 1u);
  ASSERT_EQ(poisonE2.size(), 1u);
  EXPECT_NE(poisonE1[0], poisonE2[0]) << "two plays, two instances";
  // The stun from 300 and the poison from 400 are both still held.
  EXPECT_EQ(PlaysOn("e1"), 2u);
  EXPECT_EQ(PlaysOn("e2"), 1u);
  EXPECT_EQ(PlaysOn("zz"), 0u) << "an event for a unit not on the battlefield is skipped";
  EXPECT_EQ(EffectsOn("m1", Type::GENERAL_HEAL).size(), 1u) << "the events after the skipped one still play";

  // The death tick. Taken in seconds, the stun's duration would carry it from 0.3 to 1.8 and the
  // poison's from 0.4 to 3.4, so a stop seen now comes from the death and not from time running
  // out.
  StepUntilClock(1.2f);
  EXPECT_TRUE(Fired("e1", "trigger PlayDeath"));
  EXPECT_TRUE(stun[0]->stopCalled()) << "the stun fades out with its unit";
  EXPECT_TRUE(poisonE1[0]->stopCalled());
  EXPECT_FALSE(poisonE2[0]->stopCalled()) << "the other unit's play of the same effect goes on";
  EXPECT_FALSE(EffectsOn("m1", Type::GENERAL_ATTACK_BUFF_UP)[0]->stopCalled());
  // Stopped is not yet returned: the instance stays out of the pool while its last particles fade.
  EXPECT_TRUE(stun[0]->isOutOfPool());

  // Late enough for the fade-out, yet before the tick at 2400 and the report's end at 2500. That
  // last tick holds only a mana event, so the player has to stop for want of effect events, not
  // because the fight is over.
  StepUntilClock(2.3f);
  EXPECT_FALSE(stun[0]->isOutOfPool()) << "back in the pool after the fade-out";
  EXPECT_FALSE(poisonE1[0]->isOutOfPool());
  EXPECT_TRUE(EffectsOn("e1", Type::GENERAL_STUN).empty());
  EXPECT_TRUE(poisonE2[0]->isOutOfPool());
  EXPECT_FALSE(player->isWalking()) << "past the last event the player stops listening";
}

// Two separate clean-ups are checked: the instances go back to the pool when the round arrives,
// and the play objects are gone once the next fight has started.
TEST_F(EffectEventsPlaybackTest, TheNextRoundGathersEveryEffectAndFreesTheLastFightsPlays) {
  StartFight();
  StepUntilClock(0.75f);
  const auto poisonE2 = EffectsOn("e2", Type::GENERAL_DEBUFF_ATTACK_SPEED);
  ASSERT_EQ(poisonE2.size(), 1u);
  // A weak pointer, since a shared one would itself keep the play alive and the last check could
  // never pass.
  std::weak_ptr<GeneralEffectController> play = engine->CurrentBattleInfo()->CurrentEffectControllers->at("e2")[0];
  ASSERT_FALSE(play.expired());

  Send(std::string(R"({"action":"buyround","countdown":30000,)") + kPlayers +
           R"(,"shopData":{"units":[],"isLocked":false,"rerollCost":2,"freeUnits":0},)"
           R"("bench":{"units":[]},"board":{"units":[{"id":"m1","pid":"u-42","type":9,"x":1,"y":1}]}})",
       [&] { return InState(State::BUY_ROUND); });
  Send(R"({"action":"buyroundend","countdown":1000})", [&] { return InState(State::BUY_ROUND_END); });
  // The empty map is what tells this round from the last, whose map held the poison on e2. Empty
  // does not prove the play is freed, so that is checked only after startround.
  Send(R"({"action":"round","reports":[{"id":"f2","time":500,"players":["u-42","p2"],
        "units":[{"id":"m1","pid":"u-42","type":9,"x":1,"y":1}],"ticks":[]}]})",
       [&] {
         const auto& info = *engine->CurrentBattleInfo();
         return info.BattleReports && !info.BattleReports->empty() && info.CurrentEffectControllers &&
                info.CurrentEffectControllers->empty();
       });
  // The board units were rebuilt outside the buy round: every effect is back.
  EXPECT_FALSE(poisonE2[0]->isOutOfPool());
  EXPECT_TRUE(VfxPool::Instance()->OutOfPoolObjects().empty());
  // The first fight had two instances of this effect out at once, on e1 and on e2, so one of them
  // was not kept.
  EXPECT_EQ(testing::CountsOf(Type::GENERAL_DEBUFF_ATTACK_SPEED), (testing::PoolCounts{1, 1}))
      << "a used sub-pool keeps one instance";
  Send(R"({"action":"startround"})", [&] { return InState(State::PLAYBACK); });
  EXPECT_TRUE(play.expired()) << "the last fight's plays are freed when the next fight begins";
}

// The match stays in the buy round, so there is no playback clock to step to, and each wait is on
// the effect itself.
TEST_F(EffectEventsPlaybackTest, OutsidePlaybackThePlacementRippleLiesOnTheCellAndTheLevelUpOnTheUnit) {
  StartMatchServer();
  Send(R"({"action":"enter","gameId":"g-8","realm":{"name":"ostrel"}})", [&] { return engine->SceneIsReady(); });
  Send(std::string(R"({"action":"buyround","countdown":30000,)") + kPlayers +
           R"(,"shopData":{"units":[],"isLocked":false,"rerollCost":2,"freeUnits":0},)"
           R"("bench":{"units":[]},"board":{"units":[{"id":"m1","pid":"u-42","type":9,"x":1,"y":1}]}})",
       [&] { return InState(State::BUY_ROUND); });
  BoardUnit* m1 = Unit("m1");
  ASSERT_NE(m1, nullptr);
  BattleBoard* board = m1->GetBattleBoard();
  ASSERT_NE(board, nullptr);

  // Dropped by hand on a new cell: the ripple lies on that cell of the owner's board.
  board->PlaceBoardUnitOnBoardPosition(m1, true, {3, 2});
  VFX* ripple = nullptr;
  // The ripple is searched for under the board's node, not the unit's. Asking for isOutOfPool
  // leaves out instances that are not in use, and the loop ends at the first match.
  ASSERT_TRUE(StepUntil([&] {
    for (int i = 0; i < board->node()->childCount() && !ripple; ++i)
      if (VFX* v = board->node()->GetChild(i)->GetComponent<VFX>();
          v && v->type == Type::GENERAL_BOARD_PLACEMENT_GROUND_QUAKE && v->isOutOfPool())
        ripple = v;
    return ripple != nullptr;
  }));
  // The cell's x becomes the local x and its y the local z, at height 0: cell (3, 2) lies at (3,
  // 0, 2).
  EXPECT_TRUE(engine::Vector3::Approximately(ripple->node()->localPosition(), {3, 0, 2}, 1e-5f));
  // It runs once and goes back by itself.
  ASSERT_TRUE(StepUntil([&] { return !ripple->isOutOfPool(); }));

  // A level-up on the board: the effect is on the unit, and no fight holds the play.
  Battlefield()->effectEventController->PlayEffectOutsidePlaybackOnBoardTarget(m1, false, Type::GENERAL_LEVEL_UP);
  // The instance may come some frames after the call, so its arrival is waited for.
  ASSERT_TRUE(StepUntil([&] { return !EffectsOn("m1", Type::GENERAL_LEVEL_UP).empty(); }));
  EXPECT_EQ(PlaysOn("m1"), 0u);
  EXPECT_EQ(Battlefield()->effectEventController->outsidePlayCount(), 1u) << "the ended ripple's play is dropped";
  ASSERT_TRUE(StepUntil([&] { return EffectsOn("m1", Type::GENERAL_LEVEL_UP).empty(); })) << "a burst ends by itself";
  // Ended plays make room for the next one.
  Battlefield()->effectEventController->PlayEffectOutsidePlaybackOnBoardTarget(m1, false, Type::GENERAL_LEVEL_UP);
  // The third play of this test, yet the count is 1: the ripple and the first level-up have both
  // ended.
  EXPECT_EQ(Battlefield()->effectEventController->outsidePlayCount(), 1u);
}

}  // namespace
}  // namespace Skarnvald
