// Ultimates on the real battlefield of a scripted match over WSS, with the client's effect
// templates: the caster's model casts as each kind of controller in turn while the fight
// plays back; the chain lightning strikes at its targets' hit times on the playback clock;
// after the fight every instance is back in the pool and none is touched after its return.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battlefield/battle_board.h"
#include "battlefield/board_unit.h"
#include "battlefield/effects/testdata/effects_fixture.h"
#include "battlefield/effects/units/unit_effect_controller.h"
#include "battlefield/effects/vfx_particle_system.h"
#include "battlefield/testdata/battlefield_match_fixture.h"
#include "engine/core/node.h"
#include "engine/scene3d/particle_system.h"
#include "game/model/spell_effect_info.h"

namespace Skarnvald {
namespace {

using State = BattleEngine::State;
using T = AddressConfig::EffectType;
using Cat = UnitEffectCatalogue;

// The single catalogue entry has id 1, which is the type every unit in the scripted messages
// carries, so the caster and the three enemies are all built from it.
constexpr const char* kUnits = R"({"data":{"units":[
 {"id":1,"name":"Ventrix","alliance":"order","faction":"morvessa","classes":["wizard"],"cost":3,
  "health":[500,900,1620],"armor":[5,10,20],"attackSpeed":1.0,"attackAnimApex":0.3,"attackRange":4,
  "attackDamage":[60,120,240],"movementSpeed":2.5,"manaMax":100,"damageType":"magic"}]}})";

// A fragment rather than a JSON document: PlayRound splices it into the buyround message right
// after the countdown. The ids must match the "players" and "pid" values of kRound.
constexpr const char* kPlayers =
    R"("players":[{"id":"u-42","name":"Me","health":100,"captain":{"type":"vaelorin_prime"}},)"
    R"({"id":"p2","name":"Grelbo","health":100,"captain":{"type":"ordrugg_one"}}])";

// A long fight with three enemies standing still.
constexpr const char* kRound = R"({"action":"round","reports":[
 {"id":"f1","time":12000,"players":["u-42","p2"],
  "units":[{"id":"m1","pid":"u-42","type":1,"x":1,"y":1},{"id":"e1","pid":"p2","type":1,"x":0,"y":4},
           {"id":"e2","pid":"p2","type":1,"x":2,"y":4},{"id":"e3","pid":"p2","type":1,"x":4,"y":4}],
  "ticks":[{"t":11900,"e":[{"uid":"m1","type":"mana","amount":10}]}]}]})";

// PlayRound fills caster, targets and effects, so it has to run before BecomeClass, Info and
// HitsOn, which use these pointers without checking them.
class UnitUltimatesMatchTest : public testing::BattlefieldMatchTest {
 protected:
  void SetUp() override {
    BattlefieldMatchTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so without this check the
    // effects would be started on a fixture that is not ready.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(testing::StartEffects(harness, false));
    ASSERT_TRUE(army.ReadCatalogue(engine::Json::Parse(kUnits)));
  }
  // Takes the match from entering to playback one message at a time. Each Send is paired with the
  // condition it has to bring about, so that no message goes out before the previous one has taken
  // effect.
  void PlayRound() {
    StartMatchServer();
    Send(R"({"action":"enter","gameId":"g-9","realm":{"name":"ostrel"}})", [&] { return engine->SceneIsReady(); });
    Send(std::string(R"({"action":"buyround","countdown":30000,)") + kPlayers +
             R"(,"shopData":{"units":[],"isLocked":false,"rerollCost":2,"freeUnits":0},)"
             R"("bench":{"units":[]},"board":{"units":[{"id":"m1","pid":"u-42","type":1,"x":1,"y":1}]}})",
         [&] { return InState(State::BUY_ROUND); });
    Send(R"({"action":"buyroundend","countdown":1000})", [&] { return InState(State::BUY_ROUND_END); });
    // Waits for the stored reports rather than for a state: the fight's script has to be there
    // before startround asks for its playback.
    Send(kRound, [&] {
      return engine->CurrentBattleInfo()->BattleReports && !engine->CurrentBattleInfo()->BattleReports->empty();
    });
    Send(R"({"action":"startround"})", [&] { return InState(State::PLAYBACK); });
    caster = Unit("m1");
    ASSERT_NE(caster, nullptr);
    for (const char* id : {"e1", "e2", "e3"}) {
      targets.push_back(Unit(id));
      ASSERT_NE(targets.back(), nullptr) << id;
    }
    // The ultimate's controller may appear some frames after its unit, so the frames run on until
    // it exists.
    ASSERT_TRUE(StepUntil([&] { return caster->Controller() && caster->Controller()->ultimateEffectController; }));
    effects = dynamic_cast<UnitEffectController*>(caster->Controller()->ultimateEffectController);
    ASSERT_NE(effects, nullptr);
  }
  // The caster's model takes on another class, with the nodes that class uses.
  void BecomeClass(std::string_view name) {
    // The previous class is ended while controllerClass still names it, so the death hook runs for
    // the kind that was casting.
    effects->OnUnitDeath();
    effects->controllerClass = std::string(name);
    const Cat::ControllerClass* kind = Cat::Find(name);
    ASSERT_NE(kind, nullptr);
    for (Cat::SpawnNode which : Cat::NodesUsed(*kind)) {
      // Nodes made for an earlier class are kept. When one test goes through several kinds, a node
      // used by two of them is created only once.
      if (effects->SpawnNode(which).Get()) continue;
      engine::Node* n = engine::Node::Create(std::string(Cat::SpawnNodeName(which)), effects->node());
      n->SetLocalPosition({0.2f, 0.9f, 0.3f});
      effects->SpawnNode(which) = n;
    }
    if (kind->ultimate.timeline == Cat::Timeline::AURA) effects->EquipAura();
    // As the board unit does before each hook.
    effects->SetBattleBoard(caster->GetBattleBoard());
    effects->OnPassiveStart();
  }
  // Builds a cast with times in milliseconds. Targets and hit times are paired by index and the
  // shorter list ends the pairing: {100} makes e1 the only unit target, while BoardTargets still
  // names all three squares.
  std::shared_ptr<SpellEffectInfo> Info(int tickTime, const std::vector<int>& hitTimes) {
    auto info = std::make_shared<SpellEffectInfo>();
    info->CasterBoardUnit = caster;
    info->TickTime = tickTime;
    // The squares are those of kRound with its y as the third coordinate: e2 at x 2, y 4 becomes
    // {2, 0, 4}.
    info->BoardTarget = {2, 0, 4};
    info->BoardTargets = {{0, 0, 4}, {2, 0, 4}, {4, 0, 4}};
    for (std::size_t i = 0; i < hitTimes.size() && i < targets.size(); ++i)
      info->Targets.push_back(std::make_shared<SpellEffectInfo::Target>(targets[i], "e", hitTimes[i]));
    return info;
  }
  // Counts the handed-out effects of type 68 that hang directly below the unit's node. An instance
  // that has gone back to the pool leaves the list, so the count can fall again.
  int HitsOn(BoardUnit* unit) const {
    int n = 0;
    for (const auto& [type, v] : VfxPool::Instance()->OutOfPoolObjects())
      if (type == T(68) && v.Get() && v.Get()->node()->parent() == unit->node()) ++n;
    return n;
  }

  BoardUnit* caster = nullptr;
  std::vector<BoardUnit*> targets;
  UnitEffectController* effects = nullptr;
};

TEST_F(UnitUltimatesMatchTest, ChainWavesStrikeAtTheirHitTimesOnThePlaybackClock) {
  PlayRound();
  BecomeClass("Aegant_EffectController");
  // Past one second, both the tick time of 0 and the later hit time of 100 ms lie well behind the
  // clock.
  ASSERT_TRUE(StepUntil([&] { return engine->PlaybackTickTimer() > 1.0f; }));
  // The record's tick time is the spell's first event, long before this start; the hits
  // lie 0.5 s and 1 s ahead on the clock.
  const float now = engine->PlaybackTickTimer();
  // With the clock at 1.25 s the hits fall at 1750 ms and 2250 ms.
  const int first = int((now + 0.5f) * 1000), second = int((now + 1.0f) * 1000);
  effects->OnUltimateStart(Info(0, {first, first, second}));
  // e1 and e2 share the first hit time, so the frame that shows a hit on e1 must show one on e2 as
  // well, with e3 still untouched.
  ASSERT_TRUE(StepUntil([&] { return HitsOn(targets[0]) > 0; }));
  EXPECT_NEAR(engine->PlaybackTickTimer(), first * 0.001f, 0.1f) << "struck at the hit time, not the cast's";
  EXPECT_EQ(HitsOn(targets[1]), 1) << "the same wave";
  EXPECT_EQ(HitsOn(targets[2]), 0) << "the next wave is later";
  ASSERT_TRUE(StepUntil([&] { return HitsOn(targets[2]) > 0; }));
  EXPECT_NEAR(engine->PlaybackTickTimer(), second * 0.001f, 0.1f);

  // A hit time already past strikes at once (as soon as an instance is there).
  const int before = HitsOn(targets[0]);
  const float at = engine->PlaybackTickTimer();
  effects->OnUltimateStart(Info(0, {100}));
  // An instance of the first cast may still be out on e1, so the test looks for a rise above the
  // earlier count instead of for any hit.
  ASSERT_TRUE(StepUntil([&] { return HitsOn(targets[0]) > before; }));
  EXPECT_LT(engine->PlaybackTickTimer() - at, 0.2f);
}

// Overlaps the casts of all kinds, takes every effect back in the middle of play, and compares
// each instance just after its return with the same instance 90 frames later.
TEST_F(UnitUltimatesMatchTest, EveryKindCastsMidFightAndAllItsInstancesGoBackUntouched) {
  PlayRound();
  ASSERT_TRUE(StepUntil([&] { return engine->PlaybackTickTimer() > 0.5f; }));
  for (const Cat::ControllerClass& kind : Cat::Classes()) {
    SCOPED_TRACE(kind.name);
    BecomeClass(kind.name);
    const int now = int(engine->PlaybackTickTimer() * 1000);
    // At 2000 ms the hits lie at 2200, 2200 and 2400 ms, so each kind gets a shared hit time and a
    // later one.
    auto info = Info(now, {now + 200, now + 200, now + 400});
    info->ProjectileTimeInSeconds = 0.2f;
    effects->OnUltimateStart(info);
    effects->OnUltimateFire(info);
    effects->OnProjectileFire(info);
    // Twelve frames later the next kind takes over, so timers of one cast can still be pending
    // when the following cast begins.
    harness.StepFrames(12);
  }
  // Without a fair number of effects still out, the checks after the retrieval would pass on an
  // empty list.
  EXPECT_GT(VfxPool::Instance()->OutOfPoolObjects().size(), 10u);
  harness.StepFrames(30);

  // Gathered back while many still play; none moves, shows or plays after its return.
  std::vector<engine::Weak<VFX>> out;
  // Copied before the retrieval because each return removes its entry from the pool's list. The
  // weak references do not keep an instance alive.
  for (const auto& [type, v] : VfxPool::Instance()->OutOfPoolObjects()) out.push_back(v);
  bool retrieved = false;
  VfxPool::Instance()->RetrieveAll([&retrieved] { retrieved = true; });
  // The callback may come at once or some frames later, once the retrieval queue is empty.
  ASSERT_TRUE(StepUntil([&] { return retrieved; }));
  EXPECT_TRUE(VfxPool::Instance()->OutOfPoolObjects().empty());
  struct Seen {
    engine::Vector3 position;
    bool playing;
  };
  std::vector<Seen> seen;
  for (const auto& w : out) {
    VFX* v = w.Get();
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(v->isOutOfPool());
    // Null for an effect that is not a particle effect; such an instance is recorded as not
    // playing.
    auto* p = dynamic_cast<VFX_ParticleSystem*>(v);
    seen.push_back({v->node()->localPosition(), p && p->mainParticleSystem && p->mainParticleSystem->isEmitting()});
  }
  // Gives timers left over from the casts time to fire. One that still moved an instance or took a
  // new one from the pool would show in the checks below.
  harness.StepFrames(90);
  for (std::size_t i = 0; i < out.size(); ++i) {
    VFX* v = out[i].Get();
    ASSERT_NE(v, nullptr);
    SCOPED_TRACE(int(v->type));
    EXPECT_FALSE(v->isOutOfPool());
    EXPECT_TRUE(engine::Vector3::Approximately(v->node()->localPosition(), seen[i].position, 1e-5f)) << "moved";
    // The pool switches its own node off, so an instance below it is hidden even if its own active
    // flag is on.
    EXPECT_FALSE(v->node()->activeInHierarchy());
  }
  EXPECT_TRUE(VfxPool::Instance()->OutOfPoolObjects().empty()) << "nothing handed out by a late timer";
  EXPECT_FALSE(effects->showLazer());
}

}  // namespace
}  // namespace Skarnvald
