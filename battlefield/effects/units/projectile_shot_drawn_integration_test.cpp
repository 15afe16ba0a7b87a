// A scripted fight drawn through the desktop window's 3D pass (Mesa llvmpipe on SDL's
// offscreen driver when there is no display): a ranged unit's magic projectile shows
// between the shooter and its target mid-flight, and is gone once it has arrived. Checks
// are coarse colours in regions around projected points, never images.
#include <gtest/gtest.h>

#include <string>

#include "battlefield/battle_board.h"
#include "battlefield/board_unit.h"
#include "battlefield/effects/testdata/effects_drawn_fixture.h"
#include "battlefield/effects/units/unit_effect_controller.h"
#include "engine/core/node.h"

namespace Skarnvald {
namespace {

using State = BattleEngine::State;

// Two ranged mages of the catalogue; the shooter fires once at 0.5 s, 0.5 s per tile.
constexpr const char* kUnits = R"({"data":{"units":[
 {"id":1,"name":"Ventrix","alliance":"order","faction":"morvessa","classes":["wizard"],"cost":3,
  "health":[500,900,1620],"armor":[5,10,20],"attackSpeed":1.0,"attackAnimApex":0.3,"attackRange":4,
  "attackDamage":[60,120,240],"movementSpeed":2.5,"manaMax":100,"damageType":"magic"}]}})";

constexpr const char* kPlayers =
    R"("players":[{"id":"u-42","name":"Me","health":100,"captain":{"type":"vaelorin_prime"}},)"
    R"({"id":"p2","name":"Grelbo","health":100,"captain":{"type":"ordrugg_one"}}])";

constexpr const char* kRound = R"({"action":"round","reports":[
 {"id":"f1","time":4000,"players":["u-42","p2"],
  "units":[{"id":"m1","pid":"u-42","type":1,"x":1,"y":1},{"id":"e1","pid":"p2","type":1,"x":4,"y":4}],
  "ticks":[{"t":200,"e":[{"uid":"m1","type":"attack","target":"e1","attackSpeed":1.0,"isRanged":true,
                          "projectileSpeed":0.5}]},
           {"t":3900,"e":[{"uid":"m1","type":"mana","amount":10}]}]}]})";

using testing::Rgb;

class ProjectileShotDrawnTest : public testing::EffectsDrawnTest {
 protected:
  void SetUp() override {
    EffectsDrawnTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(army.ReadCatalogue(engine::Json::Parse(kUnits)));
  }
};

TEST_F(ProjectileShotDrawnTest, TheMagicProjectileFliesBetweenTheShooterAndItsTarget) {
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

  BoardUnit* shooter = Unit("m1");
  BoardUnit* target = Unit("e1");
  ASSERT_NE(shooter, nullptr);
  ASSERT_NE(target, nullptr);
  ASSERT_EQ(Battlefield()->ActiveBattleBoard(), shooter->GetBattleBoard());
  ASSERT_TRUE(StepUntil([&] { return shooter->Controller() && shooter->Controller()->ultimateEffectController; }));
  auto* effects = dynamic_cast<UnitEffectController*>(shooter->Controller()->ultimateEffectController);
  ASSERT_NE(effects, nullptr) << "the model was equipped from the catalogue";
  EXPECT_EQ(effects->controllerClass, "Ventrix_EffectController");

  // Mid-flight: about halfway between the spawn node and the point above the target.
  const engine::Vector3 aim = target->node()->position() + target->GetProjectileTargetOffset();
  ASSERT_TRUE(StepUntil([&] { return effects->vfxProjectile() != nullptr; }));
  VFX* shot = effects->vfxProjectile();
  const engine::Vector3 start = effects->projectileSpawnObj.Get()->position();
  const float length = (aim - start).magnitude();
  ASSERT_TRUE(StepUntil([&] { return (shot->node()->position() - start).magnitude() >= 0.45f * length; }));
  const engine::Vector3 mid = shot->node()->position();
  Draw("skv_projectile_mid_flight.png");

  const Rgb magic{77, 115, 255};
  EXPECT_GT(CountNear(mid, 12, magic, 80), 15) << "the projectile mid-way";
  EXPECT_EQ(CountNear(aim, 10, magic, 60), 0) << "nothing at the target yet";
  // On the screen it lies between both units.
  const engine::Vector3 s = Project(mid), a = Project(shooter->node()->position()), b = Project(aim);
  EXPECT_GT(s.x, std::min(a.x, b.x));
  EXPECT_LT(s.x, std::max(a.x, b.x));

  // Arrived: it has vanished.
  const VfxRef ref(shot);
  ASSERT_TRUE(StepUntil([&] { return !ref; }));
  Draw("skv_projectile_arrived.png");
  EXPECT_EQ(CountNear(mid, 12, magic, 60), 0);
  EXPECT_EQ(CountNear(aim, 12, magic, 60), 0);
}

}  // namespace
}  // namespace Skarnvald
