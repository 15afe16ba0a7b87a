// Ultimates drawn on the real battlefield through the desktop window's 3D pass (Mesa
// llvmpipe on SDL's offscreen driver when there is no display): the root-bind laser's line
// shows along the projected segment between its two units and is gone after the end unit
// dies; one drawing of each kind of ultimate is written to the temporary directory to look
// at. Checks are coarse colours around projected points, never images.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battlefield/battle_board.h"
#include "battlefield/board_unit.h"
#include "battlefield/effects/testdata/effects_drawn_fixture.h"
#include "battlefield/effects/units/unit_effect_controller.h"
#include "engine/core/node.h"
#include "engine/scene3d/line_renderer.h"
#include "game/model/spell_effect_info.h"
#include "game/model/unit.h"

namespace Skarnvald {
namespace {

using State = BattleEngine::State;
using Cat = UnitEffectCatalogue;
using testing::Rgb;

// Caster and targets are all of this type; the tests change what the caster shows by swapping its
// controller class, not its unit.
constexpr const char* kUnits = R"({"data":{"units":[
 {"id":1,"name":"Ventrix","alliance":"order","faction":"morvessa","classes":["wizard"],"cost":3,
  "health":[500,900,1620],"armor":[5,10,20],"attackSpeed":1.0,"attackAnimApex":0.3,"attackRange":4,
  "attackDamage":[60,120,240],"movementSpeed":2.5,"manaMax":100,"damageType":"magic"}]}})";

constexpr const char* kPlayers =
    R"("players":[{"id":"u-42","name":"Me","health":100,"captain":{"type":"vaelorin_prime"}},)"
    R"({"id":"p2","name":"Grelbo","health":100,"captain":{"type":"ordrugg_one"}}])";

// The only event is a mana gain at 29900 ms, so no scripted attack or cast disturbs the pictures
// and the effects come from the tests' own calls. The length matters too: the longest test steps
// 10.1 s of drawing times plus ten pauses of 1.5 s, about 25.1 s, which fits in the 30 s fight.
constexpr const char* kRound = R"({"action":"round","reports":[
 {"id":"f1","time":30000,"players":["u-42","p2"],
  "units":[{"id":"m1","pid":"u-42","type":1,"x":1,"y":1},{"id":"e1","pid":"p2","type":1,"x":0,"y":4},
           {"id":"e2","pid":"p2","type":1,"x":2,"y":4},{"id":"e3","pid":"p2","type":1,"x":4,"y":4}],
  "ticks":[{"t":29900,"e":[{"uid":"m1","type":"mana","amount":10}]}]}]})";

class UltimatesDrawnTest : public testing::EffectsDrawnTest {
 protected:
  // Plays the match up to PLAYBACK and leaves the caster, its effect controller and the three
  // targets ready for the tests.
  void SetUp() override {
    EffectsDrawnTest::SetUp();
    // A skip or fatal failure in the base ends only the base's SetUp, so both are tested before
    // the match is started.
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(army.ReadCatalogue(engine::Json::Parse(kUnits)));
    StartMatchServer();
    Send(R"({"action":"enter","gameId":"g-9","realm":{"name":"ostrel"}})", [&] { return engine->SceneIsReady(); });
    Send(std::string(R"({"action":"buyround","countdown":30000,)") + kPlayers +
             R"(,"shopData":{"units":[],"isLocked":false,"rerollCost":2,"freeUnits":0},)"
             R"("bench":{"units":[]},"board":{"units":[{"id":"m1","pid":"u-42","type":1,"x":1,"y":1}]}})",
         [&] { return InState(State::BUY_ROUND); });
    Send(R"({"action":"buyroundend","countdown":1000})", [&] { return InState(State::BUY_ROUND_END); });
    Send(kRound, [&] {
      return engine->CurrentBattleInfo()->BattleReports && !engine->CurrentBattleInfo()->BattleReports->empty();
    });
    Send(R"({"action":"startround"})", [&] { return InState(State::PLAYBACK); });
    caster = Unit("m1");
    ASSERT_NE(caster, nullptr);
    // The order fixes the indices used by the tests: targets 0, 1 and 2 stand at x 0, 2 and 4 in
    // the same row, so the segment from 0 to 2 passes the middle unit.
    for (const char* id : {"e1", "e2", "e3"}) {
      targets.push_back(Unit(id));
      ASSERT_NE(targets.back(), nullptr);
    }
    // The controller may be attached some frames after playback starts, so it is polled for before
    // the cast.
    ASSERT_TRUE(StepUntil([&] { return caster->Controller() && caster->Controller()->ultimateEffectController; }));
    effects = dynamic_cast<UnitEffectController*>(caster->Controller()->ultimateEffectController);
    ASSERT_NE(effects, nullptr);
  }
  // Turns the live controller into another catalogue class without building a new model, repeating
  // the parts of Equip that depend on the class.
  void BecomeClass(std::string_view name) {
    // Runs first, while controllerClass still names the old kind, so the death hook is handled as
    // that kind.
    effects->OnUnitDeath();
    effects->controllerClass = std::string(name);
    const Cat::ControllerClass* kind = Cat::Find(name);
    ASSERT_NE(kind, nullptr);
    for (Cat::SpawnNode which : Cat::NodesUsed(*kind)) {
      // Nodes left from an earlier class are kept. New ones all get the same local position,
      // unlike in Equip, where each kind of node has its own default.
      if (effects->SpawnNode(which).Get()) continue;
      engine::Node* n = engine::Node::Create(std::string(Cat::SpawnNodeName(which)), effects->node());
      n->SetLocalPosition({0.2f, 0.9f, 0.3f});
      effects->SpawnNode(which) = n;
    }
    // The aura needs its own equipping step, as in Equip; it must precede the passive start below.
    if (kind->ultimate.timeline == Cat::Timeline::AURA) effects->EquipAura();
    effects->SetBattleBoard(caster->GetBattleBoard());
    effects->OnPassiveStart();
  }
  // Builds the cast data with its times counted from the present playback time, so a fresh one is
  // needed for each cast. The board cells are fixed and don't follow the units passed in.
  std::shared_ptr<SpellEffectInfo> Info(std::vector<BoardUnit*> on) {
    auto info = std::make_shared<SpellEffectInfo>();
    info->CasterBoardUnit = caster;
    info->BoardTarget = {2, 0, 3};
    info->BoardTargets = {{0, 0, 3}, {2, 0, 3}, {4, 0, 3}};
    info->ProjectileTimeInSeconds = 0.3f;
    const int now = int(engine->PlaybackTickTimer() * 1000);
    info->TickTime = now;
    // Integer division puts the hits in pairs: indices 0 and 1 give now + 300 ms, index 2 gives
    // now + 500 ms. The first pair agrees with the projectile time of 0.3 s.
    int i = 0;
    for (BoardUnit* t : on)
      info->Targets.push_back(std::make_shared<SpellEffectInfo::Target>(t, "e", now + 300 + 200 * (i++ / 2)));
    return info;
  }

  BoardUnit* caster = nullptr;
  std::vector<BoardUnit*> targets;
  UnitEffectController* effects = nullptr;
};

TEST_F(UltimatesDrawnTest, TheLaserIsDrawnAlongTheSegmentBetweenItsTwoUnitsUntilTheEndUnitDies) {
  BecomeClass("VelmoorHunter_EffectController");
  // The two outer targets are the ends, which gives a long segment to sample across the board.
  effects->OnUltimateFire(Info({targets[0], targets[2]}));
  ASSERT_TRUE(StepUntil([&] { return effects->showLazer(); }));
  harness.StepFrames(2);
  Draw("skv_ultimate_root_bind_laser.png");
  engine::LineRenderer* line = effects->Laser();
  ASSERT_NE(line, nullptr);
  // The end points are copied while the line is shown, so the same places can be sampled again
  // after it is gone.
  const engine::Vector3 a = line->GetPosition(0), b = line->GetPosition(1);
  const Rgb vine{89, 242, 51};
  int onLine = 0, samples = 0;
  // Samples run from 0.2 to about 0.8, clear of the units at both ends. Rounding of the float sum
  // decides whether the last one is taken, so they are counted rather than assumed. One miss is
  // allowed below, since the middle unit can cover the line.
  for (float t = 0.2f; t <= 0.8f; t += 0.1f, ++samples)
    onLine += CountNear(engine::Vector3::LerpUnclamped(a, b, t), 3, vine, 90) > 0 ? 1 : 0;
  EXPECT_GE(onLine, samples - 1) << "the vine along the projected segment";
  // Off the segment, well above it, no vine.
  EXPECT_EQ(CountNear(engine::Vector3::LerpUnclamped(a, b, 0.5f) + engine::Vector3{0, 1.5f, 0}, 3, vine, 60), 0);

  // Only the unit's data is marked dead and no death hook is called, so the controller has to
  // notice it by itself in the next frames.
  targets[2]->UnitData()->IsDead = true;
  harness.StepFrames(2);
  Draw("skv_ultimate_root_bind_laser_off.png");
  // The component is still there and is expected to be disabled, not removed.
  EXPECT_FALSE(line->enabled());
  int after = 0;
  for (float t = 0.2f; t <= 0.8f; t += 0.1f) after += CountNear(engine::Vector3::LerpUnclamped(a, b, t), 3, vine, 60);
  EXPECT_EQ(after, 0) << "the line is gone";
}

TEST_F(UltimatesDrawnTest, EachKindIsDrawnOnTheBoard) {
  struct Kind {
    const char* className;
    const char* file;
    float seconds;
  };
  // The number is how long after the fire call the picture is taken, chosen per kind: 0.25 s for
  // the thrown head, 3 s for the whirlpools.
  for (const Kind& k : {Kind{"Hornbrute_Thaumaturge_EffectController", "single_on_unit", 0.6f},
                        Kind{"Orlum_Runemaster_EffectController", "board_target_lava_pile", 2.0f},
                        Kind{"Vindicar_EffectController", "per_target", 0.6f},
                        Kind{"NerevaiWavebinder_EffectController", "board_targets_whirlpools", 3.0f},
                        Kind{"Wanconjurer_EffectController", "sequence", 0.8f},
                        Kind{"Ventrix_EffectController", "timeline_tempest", 0.9f},
                        Kind{"Sorrowmaw_EffectController", "thrown_head", 0.25f},
                        Kind{"ZapwrightAcolyte_EffectController", "thrown_globe", 0.4f},
                        Kind{"Aegant_EffectController", "chain_lightning", 0.55f},
                        Kind{"Sanguir_Medusa_EffectController", "aura", 1.0f}}) {
    SCOPED_TRACE(k.className);
    BecomeClass(k.className);
    auto info = Info({targets[0], targets[1], targets[2]});
    // Both hooks are called because kinds begin on different ones: the Wanconjurer's steps all
    // hang on the start, the Hornbrute's on the fire. Both get the same info, so their times
    // agree.
    effects->OnUltimateStart(info);
    effects->OnUltimateFire(info);
    harness.StepSeconds(k.seconds);
    Draw((std::string("skv_ultimate_") + k.file + ".png").c_str());
    // Lets the effect play on before the next BecomeClass ends it.
    harness.StepSeconds(1.5);
  }
}

class UltimatesDrawnPortraitTest : public UltimatesDrawnTest {
 protected:
  // The sizes are swapped in the constructor because it runs before SetUp, where the base is set
  // up.
  UltimatesDrawnPortraitTest() {
    width_ = kHeight;
    height_ = kWidth;
  }
};

TEST_F(UltimatesDrawnPortraitTest, TheLaserAndTheChainAreDrawnInPortrait) {
  BecomeClass("VelmoorHunter_EffectController");
  effects->OnUltimateFire(Info({targets[0], targets[2]}));
  ASSERT_TRUE(StepUntil([&] { return effects->showLazer(); }));
  harness.StepFrames(2);
  Draw("skv_ultimate_root_bind_laser_portrait.png");
  engine::LineRenderer* line = effects->Laser();
  ASSERT_NE(line, nullptr);
  const Rgb vine{89, 242, 51};
  // A quarter along: the middle unit stands over the half-way point.
  EXPECT_GT(CountNear(engine::Vector3::LerpUnclamped(line->GetPosition(0), line->GetPosition(1), 0.3f), 3, vine, 90),
            0);

  // The same match goes on with another class; the death hook called in here comes between the
  // laser and the chain.
  BecomeClass("Aegant_EffectController");
  auto info = Info({targets[0], targets[1], targets[2]});
  // The start hook alone is called here. At 0.55 s the hit times of 0.3 s and 0.5 s have both
  // passed, so the picture is taken after the last target's turn.
  effects->OnUltimateStart(info);
  harness.StepSeconds(0.55);
  Draw("skv_ultimate_chain_lightning_portrait.png");
}

}  // namespace
}  // namespace Skarnvald
