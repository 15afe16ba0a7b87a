// The boon of mutation hides the unit's model behind the effect's frog for the duration
// and gives the model back when it has run, at the unit's death, or when the play is
// discarded; a cancelled timer never reaches a later play's frog.
#include "battlefield/effects/boon_of_mutation_debuff_effect_controller.h"

#include <gtest/gtest.h>

#include "battlefield/effects/frog_mutation.h"
#include "battlefield/effects/testdata/general_effect_play_fixture.h"

namespace Skarnvald {
namespace {

constexpr auto kBoon = AddressConfig::EffectType::ULTIMATE_AVIZOR_SHAMAN_BOON_OF_MUTATION;

class BoonOfMutationTest : public testing::GeneralEffectPlayTest {
 protected:
  bool ModelShown() const { return unit->rotationHolder->activeSelf(); }
  static bool FrogShown(VFX* vfx) {
    auto* frog = vfx->node()->GetComponent<FrogMutation>();
    return frog && frog->frogObj.Get() && frog->frogObj.Get()->activeSelf();
  }
};

TEST_F(BoonOfMutationTest, TheFrogShowsForTheDurationThenTheModelComesBack) {
  auto play = Play(kBoon, Info(3));
  VFX_ParticleSystem* vfx = Arrived(unit->node(), kBoon);
  ASSERT_NE(vfx, nullptr);
  ASSERT_NE(vfx->node()->GetComponent<FrogMutation>(), nullptr) << "the template holds the frog";
  EXPECT_FALSE(ModelShown());
  EXPECT_TRUE(FrogShown(vfx));
  EXPECT_TRUE(vfx->mainParticleSystem->isPlaying());
  harness.StepSeconds(2.9);
  EXPECT_FALSE(ModelShown());
  EXPECT_TRUE(FrogShown(vfx));
  harness.StepSeconds(0.2);
  EXPECT_TRUE(ModelShown());
  EXPECT_FALSE(FrogShown(vfx));
  EXPECT_TRUE(vfx->mainParticleSystem->isPlaying()) << "the change-back burst";
  EXPECT_FALSE(vfx->stopCalled());
}

TEST_F(BoonOfMutationTest, TheModelComesBackAtOnceWhenThePlayEndsEarly) {
  struct Case {
    const char* name;
    void (*end)(std::shared_ptr<GeneralEffectController>&);
  };
  const Case cases[] = {
      {"death", [](std::shared_ptr<GeneralEffectController>& p) { p->OnUnitDeath(); }},
      {"stop", [](std::shared_ptr<GeneralEffectController>& p) { p->OnStop(); }},
      {"discarded", [](std::shared_ptr<GeneralEffectController>& p) { p.reset(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto play = Play(kBoon, Info(3));
    plays.clear();  // the test's own reference is the only one
    VFX_ParticleSystem* vfx = Arrived(unit->node(), kBoon);
    ASSERT_NE(vfx, nullptr);
    harness.StepSeconds(1);
    ASSERT_FALSE(ModelShown());
    c.end(play);
    EXPECT_TRUE(ModelShown());
    EXPECT_FALSE(FrogShown(vfx));

    // The ended play's timer is gone: a new boon on the unit keeps its frog past 3 s.
    vfx->StopAndClear();
    auto next = Play(kBoon, Info(5));
    ASSERT_EQ(Arrived(unit->node(), kBoon), vfx);
    harness.StepSeconds(2.5);
    EXPECT_FALSE(ModelShown()) << "the earlier play's timer would have fired here";
    EXPECT_TRUE(FrogShown(vfx));
    next->OnStop();
    EXPECT_TRUE(ModelShown());
    vfx->StopAndClear();
    plays.clear();
  }
}

TEST_F(BoonOfMutationTest, APlayWhoseInstanceNeverArrivesHidesNothing) {
  board->IsBoardShownInFocus = false;
  auto configured = EffectManager::Instance()->GeneralEffectConfig().GetEffectController(kBoon);
  ASSERT_NE(configured, nullptr);
  auto play = configured->MakePlayCopy();
  play->EffectHolderTransform = {};  // no holder: nothing is taken
  SpellEffectInfo info = Info(3);
  info.GeneralEffectTarget = unit;
  play->OnGeneralEffectPlay(info);
  harness.StepSeconds(0.5);
  EXPECT_TRUE(ModelShown());
  EXPECT_FALSE(play->IsPlaying());
  play->OnUnitDeath();
  EXPECT_TRUE(ModelShown());
}

}  // namespace
}  // namespace Skarnvald
