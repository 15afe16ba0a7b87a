// The vitality buff plays at once and its end effect when the play's duration has run; a
// death before that stops the buff and plays no end effect.
#include "battlefield/effects/blessed_vitality_buff_effect_controller.h"

#include <gtest/gtest.h>

#include "battlefield/effects/testdata/general_effect_play_fixture.h"

namespace Skarnvald {
namespace {

constexpr auto kBuff = AddressConfig::EffectType::ULTIMATE_FESTERKIN_SORCERER_BLESSED_VITALITY_BUFF;
constexpr auto kEnd = AddressConfig::EffectType::ULTIMATE_FESTERKIN_SORCERER_BLESSED_VITALITY_BUFF_END;

using BlessedVitalityTest = testing::GeneralEffectPlayTest;

// Four durations run one after the other on the same unit, two positive and two not, so each pass
// has to leave the unit without effects for the next one.
TEST_F(BlessedVitalityTest, TheEndEffectFollowsTheBuffAfterTheDurationAndNeverWithoutOne) {
  struct Case {
    float duration;
    bool endEffect;
  };
  for (const Case& c : {Case{4, true}, Case{0.5f, true}, Case{0, false}, Case{-1, false}}) {
    SCOPED_TRACE(::testing::Message() << "duration " << c.duration);
    auto play = Play(kBuff, Info(c.duration));
    VFX_ParticleSystem* buff = Arrived(unit->node(), kBuff);
    ASSERT_NE(buff, nullptr);
    EXPECT_TRUE(buff->mainParticleSystem->isPlaying());
    EXPECT_TRUE(engine::Vector3::Approximately(buff->node()->localPosition(), {0, 0, 0}, 1e-6f)) << "at the origin";

    // The two steps straddle the end of the duration: for 4 s the checks fall at about 3.9 s,
    // where no end effect may exist, and at about 4.1 s, where it must have been requested.
    harness.StepSeconds(std::max(c.duration, 0.0f) - 0.1);
    EXPECT_TRUE(EffectsUnder(unit->node(), kEnd).empty()) << "not before the duration has run";
    harness.StepSeconds(0.2);
    if (c.endEffect) {
      VFX_ParticleSystem* end = Arrived(unit->node(), kEnd);
      ASSERT_NE(end, nullptr);
      EXPECT_TRUE(end->mainParticleSystem->isPlaying());
      EXPECT_FALSE(buff->stopCalled()) << "the buff is left to its own timer";
    } else {
      // Waits one more second so that an end effect that merely came late would be caught too.
      harness.StepSeconds(1);
      EXPECT_TRUE(EffectsUnder(unit->node(), kEnd).empty());
    }
    // Ready for the next case: everything back, the play ended.
    play->OnStop();
    // OnStop leaves a started end effect running, and the play counts as playing while it holds
    // one, so the end effect is cleared by hand before IsPlaying is checked.
    for (VFX* v : EffectsUnder(unit->node(), kEnd)) v->StopAndClear();
    for (VFX* v : EffectsUnder(unit->node(), kBuff)) v->StopAndClear();
    EXPECT_FALSE(play->IsPlaying());
  }
}

TEST_F(BlessedVitalityTest, ADeathBeforeTheEndStopsTheBuffAndCancelsTheEndEffect) {
  auto play = Play(kBuff, Info(2));
  VFX_ParticleSystem* buff = Arrived(unit->node(), kBuff);
  ASSERT_NE(buff, nullptr);
  harness.StepSeconds(1);
  play->OnUnitDeath();
  EXPECT_TRUE(buff->stopCalled());
  // The death came at 1 s of 2, so this step runs to 3 s, past the moment at which an uncancelled
  // timer would have requested the end effect.
  harness.StepSeconds(2);
  EXPECT_TRUE(EffectsUnder(unit->node(), kEnd).empty());
  EXPECT_FALSE(buff->isOutOfPool()) << "faded out and back in the pool";
  EXPECT_FALSE(play->IsPlaying());
}

TEST_F(BlessedVitalityTest, AnEndEffectAlreadyStartedIsLeftToEndByItselfAtTheDeath) {
  auto play = Play(kBuff, Info(0.5f));
  ASSERT_NE(Arrived(unit->node(), kBuff), nullptr);
  // At 0.6 s the 0.5 s timer has already fired, so the death below finds the end effect started
  // and no timer left to cancel.
  harness.StepSeconds(0.6);
  VFX_ParticleSystem* end = Arrived(unit->node(), kEnd);
  ASSERT_NE(end, nullptr);
  play->OnUnitDeath();
  EXPECT_FALSE(end->stopCalled());
  EXPECT_TRUE(end->mainParticleSystem->isEmitting());
}

}  // namespace
}  // namespace Skarnvald
