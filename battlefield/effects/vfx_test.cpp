// An effect's flight to a unit on the playback clock, and the record a general effect reads.
#include "battlefield/effects/vfx.h"

#include <gtest/gtest.h>

#include "battlefield/battle_board.h"
#include "battlefield/board_unit.h"
#include "battlefield/effects/general_effect_config.h"
#include "battlefield/effects/general_effect_controller.h"
#include "battlefield/effects/testdata/effects_fixture.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/data/json.h"
#include "game/model/spell_effect_info.h"

namespace Skarnvald {
namespace {

using Type = AddressConfig::EffectType;

// The arrow and the unit are children of the same holder, so their local positions can be compared
// directly. The unit stands 2 along x, and the arrow starts at 0, half a unit higher.
class VfxFlightTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testing::StartEffects(harness, true));
    holder = engine::Node::Create("Effect Holder");
    engine::Node* unitNode = engine::Node::Create("Unit", holder);
    unitNode->SetLocalPosition({2, 0, 0});
    target = unitNode->AddComponent<BoardUnit>();
    VfxPool::Instance()->Take(Type::GENERAL_ARROW, [&](VFX* v) { arrow = v; });
    // Waits until the arrow is there, whether Take delivers it at once or after some frames.
    ASSERT_TRUE(harness.StepUntil([&] { return arrow != nullptr; }, 100));
    arrow->SetParent(holder);
    arrow->node()->SetLocalPosition({0, 0.5f, 0});
  }

  engine::HeadlessHarness harness{1.0f / 60.0f};
  engine::Node* holder = nullptr;
  BoardUnit* target = nullptr;
  VFX* arrow = nullptr;
};

TEST_F(VfxFlightTest, ATwoTileFlightAtAQuarterSecondPerTileTakesHalfASecondAndCallsBackOnce) {
  int arrivals = 0;
  double arrivedAt = -1;
  const double start = engine::Time::time();
  // Two tiles at 0.25 s each make 0.5 s, a speed of 4 units a second or about 0.067 a frame.
  // Ending within 0.1 of the goal can cut up to 0.025 s from the flight, which the tolerance of
  // 0.05 s covers.
  arrow->MoveTowards(target, 0.25f, [&] {
    ++arrivals;
    arrivedAt = engine::Time::time() - start;
  });
  EXPECT_TRUE(arrow->isFlying());
  // Twice the flight time, so a callback that repeated after arrival would be counted.
  harness.StepSeconds(1.0);
  EXPECT_EQ(arrivals, 1);
  // It stops within 0.1 of the destination, a frame's step or less before the full 0.5 s.
  EXPECT_NEAR(arrivedAt, 0.5, 0.05);
  // The arrow keeps its own height of 0.5 although the unit stands at 0.
  EXPECT_TRUE(engine::Vector3::Approximately(arrow->node()->localPosition(), {2, 0.5f, 0}, 0.1f));
  EXPECT_FALSE(arrow->isFlying());
}

TEST_F(VfxFlightTest, ATargetThatDiesInFlightEndsTheFlightWhereItIsWithoutCallback) {
  int arrivals = 0;
  arrow->MoveTowards(target, 0.25f, [&] { ++arrivals; });
  // Half of the 0.5 s flight, so the arrow should be near x = 1.
  harness.StepSeconds(0.25);
  const engine::Vector3 halfway = arrow->node()->localPosition();
  EXPECT_NEAR(halfway.x, 1.0f, 0.1f);
  engine::Destroy(target->node());
  // Long enough to finish the flight if the loss of the target did not end it.
  harness.StepSeconds(0.5);
  EXPECT_EQ(arrivals, 0);
  EXPECT_FALSE(arrow->isFlying());
  // The unit goes at the end of the next frame: the flight takes at most that frame's step.
  EXPECT_NEAR(arrow->node()->localPosition().x, halfway.x, 2 * 4.0f / 60.0f)
      << "the flight stops where the target went";
}

TEST(SpellEffectInfoTarget, TheHitDelayIsTheHitTimeLessTheStartAndMayBeNegative) {
  SpellEffectInfo::Target t("u1", 1200);
  // The hit time is given in milliseconds and the start in seconds: 1.2 - 1.5 = -0.3. An effect
  // that starts after its hit gives a negative delay, which is not clamped to 0.
  EXPECT_NEAR(t.HitDelayInSeconds(1.5f), -0.3f, 1e-6f);
  EXPECT_NEAR(t.HitDelayInSeconds(0.2f), 1.0f, 1e-6f);
}

TEST(GeneralEffectConfigTest, TheTypeIsTheKeyAndUnknownEntriesAreLeftOutWithAnError) {
  engine::HeadlessHarness harness;
  ASSERT_TRUE(testing::StartEffects(harness, true));
  const GeneralEffectConfig& config = EffectManager::Instance()->GeneralEffectConfig();
  struct Case {
    Type type;
    const char* controller;  // null: none
  };
  // The expected names show that a controller's name need not resemble its type. The last two
  // types have no controller, and the lookup must answer them with null.
  for (const Case& c :
       {Case{Type::GENERAL_DEBUFF_ATTACK_SPEED, "Attack_Speed_Debuff_EffectController"},
        Case{Type::GENERAL_ATTACK_BUFF_UP, "Stampede_Buff_EffectController"},
        Case{Type::GENERAL_STUN, "Stun_EffectController"}, Case{Type::GENERAL_LEVEL_UP, "LevelUp_EffectController"},
        Case{Type::PASSIVE_SANGUIR_MEDUSA_SANGUIR_CAST, nullptr}, Case{Type::NONE, nullptr}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    const GeneralEffectController* controller = config.GetEffectController(c.type);
    if (!c.controller) {
      EXPECT_EQ(controller, nullptr);
      continue;
    }
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->controllerName, c.controller);
  }
  EXPECT_NE(config.GetByField("winStreakEffect"), nullptr) << "held, though no type selects it";

  GeneralEffectConfig bad;
  // Only entry a is valid. The others each carry one bad value: b an unknown kind, c an unknown
  // effect and d an unknown onStop. A rejected entry must not end the reading, so b, c and d each
  // have to leave their own error.
  const int kept = bad.Read(engine::Json::Parse(R"({"controllers":[
    {"field":"a","controller":"A","kind":"attached","key":"GENERAL_HEAL","effect":"GENERAL_HEAL"},
    {"field":"b","controller":"B","kind":"exploding","key":"GENERAL_FIRE"},
    {"field":"c","controller":"C","kind":"attached","key":"GENERAL_POISON","effect":"NO_SUCH_EFFECT"},
    {"field":"d","controller":"D","kind":"attached","key":"GENERAL_ENRAGE","effect":"GENERAL_ENRAGE","onStop":"maybe"}]})"));
  // Read returns the number of entries kept, not the number parsed.
  EXPECT_EQ(kept, 1);
  EXPECT_NE(bad.GetEffectController(Type::GENERAL_HEAL), nullptr);
  EXPECT_EQ(bad.GetEffectController(Type::GENERAL_FIRE), nullptr);
  EXPECT_TRUE(harness.LogContains("entry 'b' left out: unknown kind \"exploding\""));
  EXPECT_TRUE(harness.LogContains("entry 'c' left out: unknown effect \"NO_SUCH_EFFECT\""));
  EXPECT_TRUE(harness.LogContains("entry 'd' left out"));
}

TEST(EffectManagerTest, CollectsEveryEffectTemplateAndEmptyAddressesGiveNoRandomOne) {
  engine::HeadlessHarness harness;
  ASSERT_TRUE(testing::StartEffects(harness, true));
  EffectManager* effects = EffectManager::Instance();
  EXPECT_EQ(effects->EffectAddresses.size(), std::size_t(AddressConfig::EFFECT_TYPE_COUNT));
  // Types run from 1 up to and including the count, so the last one is checked too.
  for (int t = 1; t <= AddressConfig::EFFECT_TYPE_COUNT; ++t)
    EXPECT_TRUE(effects->EffectAddressExists(std::string(AddressConfig::GetVFXAddressFromType(Type(t))))) << t;
  effects->EffectAddresses.clear();
  // An empty list has nothing to pick from and must give an empty string instead of an index out
  // of range.
  EXPECT_EQ(effects->GetRandomEffectAddress(), "");
  std::string failed;
  bool succeeded = false;
  // The overload with two callbacks reports a missing template through the second one, passing the
  // address. No frame is stepped, so this has to happen inside the call.
  effects->InstantiateVFX(
      "VFX/Stun_Effect_VFX", nullptr, [&](VFX*) { succeeded = true; }, [&](const std::string& a) { failed = a; });
  EXPECT_EQ(failed, "VFX/Stun_Effect_VFX");
  EXPECT_FALSE(succeeded);
}

}  // namespace
}  // namespace Skarnvald
