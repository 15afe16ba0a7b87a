// The shadow step hides the unit's skinned meshes for the play's duration; they come back
// when it has run, at the unit's death, on OnStop, when the play is discarded, and when a
// retrieval gathers the effect early. A unit without skinned meshes gets nothing.
#include "battlefield/effects/gnashcrown_shadow_step_effect_controller.h"

#include <gtest/gtest.h>

#include "battlefield/effects/testdata/general_effect_play_fixture.h"

namespace Skarnvald {
namespace {

constexpr auto kStep = AddressConfig::EffectType::GENERAL_FACTION_GNASHCROWN_SHADOW_STEP;

using ShadowStepTest = testing::GeneralEffectPlayTest;

TEST_F(ShadowStepTest, TheMeshesAreHiddenForTheDurationAndTheEffectStopsWithIt) {
  auto play = Play(kStep, Info(2));
  VFX_ParticleSystem* vfx = Arrived(unit->node(), kStep);
  ASSERT_NE(vfx, nullptr);
  EXPECT_EQ(ShownMeshes(unit), 0);
  EXPECT_TRUE(vfx->mainParticleSystem->isPlaying());
  // Brackets the 2 s duration: 1.9 s is still short of it, and the next 0.2 s make 2.1 s.
  harness.StepSeconds(1.9);
  EXPECT_EQ(ShownMeshes(unit), 0);
  harness.StepSeconds(0.2);
  EXPECT_EQ(ShownMeshes(unit), 2);
  EXPECT_TRUE(vfx->stopCalled()) << "the looping effect fades out";
  // Stop only begins the fade. The instance is back in the pool once the fadeout time has passed,
  // here with 0.1 s to spare.
  harness.StepSeconds(vfx->particleFadeoutTimer + 0.1);
  EXPECT_FALSE(vfx->isOutOfPool());
  EXPECT_FALSE(play->IsPlaying());
}

TEST_F(ShadowStepTest, TheMeshesComeBackAtOnceWhenThePlayEndsEarly) {
  struct Case {
    const char* name;
    // Takes the pointer by reference so that the discarded case can reset the test's own copy.
    void (*end)(std::shared_ptr<GeneralEffectController>&, engine::HeadlessHarness&);
  };
  const Case cases[] = {
      {"death", [](auto& p, engine::HeadlessHarness&) { p->OnUnitDeath(); }},
      {"stop", [](auto& p, engine::HeadlessHarness&) { p->OnStop(); }},
      {"discarded", [](auto& p, engine::HeadlessHarness&) { p.reset(); }},
      {"retrieval",
       [](auto&, engine::HeadlessHarness& h) {
         bool gathered = false;
         VfxPool::Instance()->RetrieveAll([&] { gathered = true; });
         ASSERT_TRUE(h.StepUntil([&] { return gathered; }, 100));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto play = Play(kStep, Info(2));
    // Drops the fixture's hold on the play, so that resetting the pointer in the discarded case
    // really destroys it and runs its destructor.
    plays.clear();
    VFX_ParticleSystem* vfx = Arrived(unit->node(), kStep);
    ASSERT_NE(vfx, nullptr);
    harness.StepSeconds(1);
    ASSERT_EQ(ShownMeshes(unit), 0);
    c.end(play, harness);
    // No frame is stepped between the end and this check, so death, stop and discard must restore
    // the meshes within the call itself.
    EXPECT_EQ(ShownMeshes(unit), 2);

    // Hidden by hand now: the ended play's timer must not show them at its old time.
    for (auto* r : Meshes(unit)) r->SetEnabled(false);
    // The play ended about 1 s into its 2 s, so 1.5 s more reaches 2.5 s and passes the moment a
    // timer left running would have fired.
    harness.StepSeconds(1.5);
    EXPECT_EQ(ShownMeshes(unit), 0);
    // All cases share this unit, so its meshes are put back for the next one.
    for (auto* r : Meshes(unit)) r->SetEnabled(true);
    vfx->StopAndClear();
  }
}

TEST_F(ShadowStepTest, AUnitWithoutSkinnedMeshesShowsAndHidesNothing) {
  BoardUnit* bare = MakeUnit("Bare", {4, 0, 1});
  for (auto* r : Meshes(bare)) engine::Destroy(r->node());
  // Lets the destruction take effect before the meshes are counted.
  harness.StepFrame();
  ASSERT_TRUE(Meshes(bare).empty());
  // Counted before the play, as the pool is shared and may already have instances out.
  const std::size_t out = VfxPool::Instance()->OutOfPoolObjects().size();
  auto play = Play(kStep, Info(2), bare);
  harness.StepFrames(5);
  EXPECT_EQ(VfxPool::Instance()->OutOfPoolObjects().size(), out) << "no instance taken";
  EXPECT_TRUE(EffectsUnder(bare->node(), kStep).empty());
  EXPECT_FALSE(play->IsPlaying());
  EXPECT_EQ(ShownMeshes(unit), 2) << "the other unit is untouched";
}

TEST_F(ShadowStepTest, TwoUnitsDisappearAndReappearEachWithItsOwnPlay) {
  BoardUnit* other = MakeUnit("Other", {4, 0, 1});
  auto first = Play(kStep, Info(1));
  auto second = Play(kStep, Info(3), other);
  // The two effects may arrive on different frames, so the timing starts only once both units are
  // hidden.
  ASSERT_TRUE(harness.StepUntil([&] { return ShownMeshes(unit) == 0 && ShownMeshes(other) == 0; }, 100));
  // Past the first play's 1 s but short of the second's 3 s. The 2 s stepped at the end bring it
  // to 3.2 s, past both.
  harness.StepSeconds(1.2);
  EXPECT_EQ(ShownMeshes(unit), 2);
  EXPECT_EQ(ShownMeshes(other), 0);
  // The first play has already run out, so this also covers a death that finds nothing left to
  // restore.
  first->OnUnitDeath();
  EXPECT_EQ(ShownMeshes(other), 0) << "one unit's death ends only its own play";
  harness.StepSeconds(2);
  EXPECT_EQ(ShownMeshes(other), 2);
}

}  // namespace
}  // namespace Skarnvald
