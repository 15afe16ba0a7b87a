// The petty vengeance burst sets its horrors running; OnStop ends it, a death does not.
#include "battlefield/effects/petty_vengeance_effect_controller.h"

#include <gtest/gtest.h>

#include "battlefield/effects/petty_particles.h"
#include "battlefield/effects/testdata/general_effect_play_fixture.h"
#include "engine/scene3d/animator.h"

namespace Skarnvald {
namespace {

constexpr auto kPetty = AddressConfig::EffectType::PASSIVE_PETTY_VENGANCE;

using PettyVengeanceTest = testing::GeneralEffectPlayTest;

TEST_F(PettyVengeanceTest, EveryHorrorRunsAndOnlyOnStopEndsTheBurst) {
  auto play = Play(kPetty, Info(0));
  // Steps the world until the burst hangs under the unit's node, since the effect need not be
  // there when Play returns.
  VFX_ParticleSystem* vfx = Arrived(unit->node(), kPetty);
  ASSERT_NE(vfx, nullptr);
  auto* horrors = vfx->node()->GetComponent<PettyParticles>();
  ASSERT_NE(horrors, nullptr);
  harness.StepFrame();
  for (const auto* h : {&horrors->horror1, &horrors->horror2, &horrors->horror3, &horrors->horror4}) {
    // PlayHorrorAnimators silently skips a missing horror, so all four references must be checked
    // here.
    ASSERT_NE(h->Get(), nullptr);
    EXPECT_TRUE(h->Get()->IsInState(PettyParticles::RUN_STATE)) << h->Get()->node()->name();
  }
  // The death comes before OnStop: in the other order stopCalled would already be true and the
  // check would say nothing about the death.
  play->OnUnitDeath();
  EXPECT_FALSE(vfx->stopCalled());
  play->OnStop();
  EXPECT_TRUE(vfx->stopCalled());
}

}  // namespace
}  // namespace Skarnvald
