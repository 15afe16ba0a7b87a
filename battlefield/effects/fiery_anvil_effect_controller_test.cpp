// The fiery anvil chains its ground effect to the blood charge; only OnStop ends the
// charge.
#include "battlefield/effects/fiery_anvil_effect_controller.h"

#include <gtest/gtest.h>

#include "battlefield/effects/testdata/general_effect_play_fixture.h"

namespace Skarnvald {
namespace {

constexpr auto kCharge = AddressConfig::EffectType::PASSIVE_FORGEBRUTE_FIERY_ANVIL_BLOOD;
constexpr auto kGround = AddressConfig::EffectType::PASSIVE_FORGEBRUTE_FIERY_ANVIL_BLOOD_GROUND;

using FieryAnvilTest = testing::GeneralEffectPlayTest;

TEST_F(FieryAnvilTest, TheGroundEffectFollowsTheChargeAndOnlyOnStopEndsTheCharge) {
  auto play = Play(kCharge, Info(0));
  VFX_ParticleSystem* charge = Arrived(unit->node(), kCharge);
  ASSERT_NE(charge, nullptr);
  VFX_ParticleSystem* ground = Arrived(unit->node(), kGround);
  ASSERT_NE(ground, nullptr);
  EXPECT_TRUE(charge->mainParticleSystem->isPlaying());
  EXPECT_TRUE(ground->mainParticleSystem->isPlaying());
  EXPECT_TRUE(engine::Vector3::Approximately(ground->node()->localPosition(), {0, 0, 0}, 1e-6f));

  play->OnUnitDeath();
  EXPECT_FALSE(charge->stopCalled()) << "a death leaves both to their timers";
  play->OnStop();
  EXPECT_TRUE(charge->stopCalled());
  EXPECT_FALSE(ground->stopCalled());
}

TEST_F(FieryAnvilTest, AChargeForAUnitReleasedBeforeItArrivesChainsNothing) {
  // The charge's sub-pool is empty: its instance arrives a content round trip later.
  auto play = Play(kCharge, Info(0));
  engine::Destroy(unit->node());
  harness.StepFrames(20);
  EXPECT_EQ(testing::CountsOf(kGround).total, -1) << "the ground effect was never asked for";
  EXPECT_EQ(testing::CountsOf(kCharge).total, 1) << "the charge itself was made";
}

}  // namespace
}  // namespace Skarnvald
