// Ranged attacks in a scripted round with two fights: only the fight on the board in focus
// shows its shot; the other board's shooter, equipped all the same, takes no projectile.
#include <gtest/gtest.h>

#include <string>

#include "battlefield/board_unit.h"
#include "battlefield/effects/testdata/effects_fixture.h"
#include "battlefield/effects/units/unit_effect_controller.h"
#include "battlefield/testdata/battlefield_match_fixture.h"

namespace Skarnvald {
namespace {

using State = BattleEngine::State;
using T = AddressConfig::EffectType;

// Both fights field this one type, so a difference between the boards can't come from the unit's
// stats. The Ventrix row of the effect catalogue uses the plain magic projectile as its shot,
// which is the pool the test counts at the end.
constexpr const char* kUnits = R"({"data":{"units":[
 {"id":1,"name":"Ventrix","alliance":"order","faction":"morvessa","classes":["wizard"],"cost":3,
  "health":[500,900,1620],"armor":[5,10,20],"attackSpeed":1.0,"attackAnimApex":0.3,"attackRange":4,
  "attackDamage":[60,120,240],"movementSpeed":2.5,"manaMax":100,"damageType":"magic"}]}})";

// A fragment that starts at the "players" key, not a JSON document of its own; the test splices it
// into the buyround message. Four players are needed because the round holds two fights, and u-42
// is in the first.
constexpr const char* kPlayers =
    R"("players":[{"id":"u-42","name":"Me","health":100,"captain":{"type":"vaelorin_prime"}},)"
    R"({"id":"p2","name":"Grelbo","health":100,"captain":{"type":"ordrugg_one"}},)"
    R"({"id":"p3","name":"Three","health":100,"captain":{"type":"ordrugg_one"}},)"
    R"({"id":"p4","name":"Four","health":100,"captain":{"type":"vaelorin_prime"}}])";

// The attacks fall at 300 ms in f1 and at 200 ms in f2, so the board out of focus has its chance
// to fire first. Both fights run to 3000 ms, well beyond the moment the test looks at.
constexpr const char* kRound = R"({"action":"round","reports":[
 {"id":"f1","time":3000,"players":["u-42","p2"],
  "units":[{"id":"m1","pid":"u-42","type":1,"x":1,"y":1},{"id":"e1","pid":"p2","type":1,"x":1,"y":4}],
  "ticks":[{"t":300,"e":[{"uid":"m1","type":"attack","target":"e1","attackSpeed":1.0,"isRanged":true,
                          "projectileSpeed":0.4}]},
           {"t":2900,"e":[{"uid":"m1","type":"mana","amount":10}]}]},
 {"id":"f2","time":3000,"players":["p3","p4"],
  "units":[{"id":"x1","pid":"p3","type":1,"x":2,"y":1},{"id":"x2","pid":"p4","type":1,"x":2,"y":4}],
  "ticks":[{"t":200,"e":[{"uid":"x1","type":"attack","target":"x2","attackSpeed":1.0,"isRanged":true,
                          "projectileSpeed":0.4}]},
           {"t":2900,"e":[{"uid":"x1","type":"mana","amount":10}]}]}]})";

class ProjectileShotMatchTest : public testing::BattlefieldMatchTest {
 protected:
  // A failed ASSERT in the base only returns from the base, so the check for a fatal failure keeps
  // this body from running on a half-built fixture.
  void SetUp() override {
    BattlefieldMatchTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(army.ReadCatalogue(engine::Json::Parse(kUnits)));
    ASSERT_TRUE(testing::StartEffects(harness, false));
  }
  // Gives null for a missing unit, for a unit without a model controller, and for an effect
  // controller of another class. The test can therefore poll it until the models are equipped.
  UnitEffectController* EffectsOf(BoardUnit* unit) {
    if (!unit || !unit->Controller()) return nullptr;
    return dynamic_cast<UnitEffectController*>(unit->Controller()->ultimateEffectController);
  }
};

TEST_F(ProjectileShotMatchTest, OnlyTheBoardInFocusShowsItsShots) {
  StartMatchServer();
  // Messages go out in match order: enter, buyround, buyroundend, round, startround. Each carries
  // the condition that tells its effect has arrived.
  Send(R"({"action":"enter","gameId":"g-9","realm":{"name":"ostrel"}})", [&] { return engine->SceneIsReady(); });
  Send(std::string(R"({"action":"buyround","countdown":30000,)") + kPlayers +
           R"(,"shopData":{"units":[],"isLocked":false,"rerollCost":2,"freeUnits":0},)"
           R"("bench":{"units":[]},"board":{"units":[]}})",
       [&] { return InState(State::BUY_ROUND); });
  Send(R"({"action":"buyroundend","countdown":1000})", [&] { return InState(State::BUY_ROUND_END); });
  // The report list may be absent or empty, so the pointer is tested before its content.
  Send(kRound, [&] {
    return engine->CurrentBattleInfo()->BattleReports && !engine->CurrentBattleInfo()->BattleReports->empty();
  });
  Send(R"({"action":"startround"})", [&] { return InState(State::PLAYBACK); });

  BoardUnit* own = Unit("m1");
  BoardUnit* other = Unit("x1");
  ASSERT_TRUE(own && other);
  // These are preconditions. If both units shared a board, or focus were the other way round, the
  // missing projectile below would prove nothing.
  ASSERT_NE(own->GetBattleBoard(), other->GetBattleBoard());
  ASSERT_TRUE(own->GetBattleBoard()->IsBoardShownInFocus);
  ASSERT_FALSE(other->GetBattleBoard()->IsBoardShownInFocus);
  // Waiting for both controllers rules out the trivial reason for a missing shot, namely that the
  // other unit was not equipped yet.
  ASSERT_TRUE(StepUntil([&] { return EffectsOf(own) && EffectsOf(other); }));

  // Both have fired by 0.6 s; only the own shot exists and it flies.
  ASSERT_TRUE(StepUntil([&] { return engine->PlaybackTickTimer() >= 0.7f; }));
  // Fatal on null because the next line dereferences it.
  ASSERT_NE(EffectsOf(own)->vfxProjectile(), nullptr);
  EXPECT_TRUE(EffectsOf(own)->vfxProjectile()->isFlying());
  EXPECT_EQ(EffectsOf(other)->vfxProjectile(), nullptr);
  // Total less idle is the number of instances in use. Exactly one also catches a shot taken for
  // the other board but not kept in its controller's field.
  EXPECT_EQ(testing::CountsOf(T::GENERAL_MAGIC_PROJECTILE).total - testing::CountsOf(T::GENERAL_MAGIC_PROJECTILE).idle,
            1);
}

}  // namespace
}  // namespace Skarnvald
