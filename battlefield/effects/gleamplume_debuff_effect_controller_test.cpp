// The gleamplume debuff's main particles give way to its end particles when the duration
// has run or the unit dies first, once; the instance itself is never stopped by the play.
#include "battlefield/effects/gleamplume_debuff_effect_controller.h"

#include <gtest/gtest.h>

#include "battlefield/effects/testdata/general_effect_play_fixture.h"

namespace Skarnvald {
namespace {

constexpr auto kGleam = AddressConfig::EffectType::ULTIMATE_KESTRANE_WATCHFUL_GUARDIAN;

using GleamplumeTest = testing::GeneralEffectPlayTest;

bool EndSequenceRan(const VFX_ParticleSystem& vfx) {
  return !vfx.mainParticleSystem->isEmitting() && vfx.mainParticleSystem->particleCount() == 0 &&
         !vfx.mainParticleSystem->node()->activeSelf() && vfx.endParticleSystem->isPlaying();
}

TEST_F(GleamplumeTest, TheEndSequenceRunsAfterTheDurationOrAtAnEarlierDeath) {
  struct Case {
    const char* name;
    float deathAt;  // < 0: no death
    float endedAt;
  };
  for (const Case& c : {Case{"duration", -1, 2}, Case{"death", 0.5f, 0.5f}}) {
    SCOPED_TRACE(c.name);
    auto play = Play(kGleam, Info(2));
    VFX_ParticleSystem* vfx = Arrived(unit->node(), kGleam);
    ASSERT_NE(vfx, nullptr);
    ASSERT_NE(vfx->endParticleSystem, nullptr) << "the template has end particles";
    harness.StepSeconds(0.25);
    EXPECT_TRUE(vfx->mainParticleSystem->isEmitting());
    EXPECT_GT(vfx->mainParticleSystem->particleCount(), 0);
    EXPECT_TRUE(vfx->mainParticleSystem->node()->activeSelf());
    EXPECT_FALSE(vfx->endParticleSystem->isPlaying());
    if (c.deathAt >= 0) {
      harness.StepSeconds(c.deathAt - 0.25);
      play->OnUnitDeath();
    } else {
      harness.StepSeconds(c.endedAt - 0.25 - 0.05);
      EXPECT_TRUE(vfx->mainParticleSystem->isEmitting()) << "not before the duration";
      harness.StepSeconds(0.1);
    }
    EXPECT_TRUE(EndSequenceRan(*vfx));
    EXPECT_FALSE(vfx->stopCalled()) << "the play never stops the instance";
    EXPECT_TRUE(vfx->isOutOfPool());
    // A timer cancelled by the death, or fired once: nothing runs later.
    vfx->endParticleSystem->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    harness.StepSeconds(2.5);
    EXPECT_FALSE(vfx->endParticleSystem->isPlaying());
    vfx->StopAndClear();
  }
}

TEST_F(GleamplumeTest, AReusedInstanceShowsItsMainParticlesAgain) {
  auto first = Play(kGleam, Info(0.2f));
  VFX_ParticleSystem* vfx = Arrived(unit->node(), kGleam);
  ASSERT_NE(vfx, nullptr);
  harness.StepSeconds(0.3);
  ASSERT_TRUE(EndSequenceRan(*vfx));
  vfx->StopAndClear();

  auto second = Play(kGleam, Info(2));
  ASSERT_EQ(Arrived(unit->node(), kGleam), vfx) << "the idle instance is handed out again";
  EXPECT_TRUE(vfx->mainParticleSystem->node()->activeSelf());
  EXPECT_TRUE(vfx->mainParticleSystem->isEmitting());
  // The first play's instance went back: its death hook no longer touches it.
  first->OnUnitDeath();
  EXPECT_TRUE(vfx->mainParticleSystem->isEmitting());
}

}  // namespace
}  // namespace Skarnvald
