// Where general and unit effect controllers place the instances they take, and when they
// take none: a board out of focus with off-screen effects off, a play without holder.
#include "battlefield/effects/general_effect_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battlefield/battle_board.h"
#include "battlefield/effects/attached_effect_controller.h"
#include "battlefield/effects/effect_controller.h"
#include "battlefield/effects/testdata/effects_fixture.h"
#include "battlefield/effects/vfx_animate_material_float_value.h"
#include "engine/core/node.h"
#include "engine/scene3d/mesh_renderer.h"

namespace Skarnvald {
namespace {

using Type = AddressConfig::EffectType;

// A unit controller kind with no behaviour of its own, to reach the base's placement.
class PlainEffectController : public EffectController {
 public:
  std::vector<EffectType> EffectTypesToLoad() const override { return {Type::GENERAL_ARROW}; }
  // Clears the flag that the round-start case below expects the base class to set again.
  void OnUnitDeath() override { shouldSpawnEffects = false; }
};

// Gives each case a board with an effect holder and four idle arrows. With idle instances the pool
// calls back inside the take, so the cases can check the result on the very next line.
class EffectPlacementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testing::StartEffects(harness, true));
    board = engine::Node::Create("Board")->AddComponent<BattleBoard>();
    board->effectHolder = engine::Node::Create("Effect Holder", board->node());
    // Every arrow the cases take is idle already: hand-outs come at once.
    VfxPool::Instance()->Prewarm(Type::GENERAL_ARROW, 4, 0);
    ASSERT_TRUE(harness.StepUntil([] { return testing::CountsOf(Type::GENERAL_ARROW).idle == 4; }, 100));
  }

  engine::HeadlessHarness harness;
  BattleBoard* board = nullptr;
};

// Runs each combination on a general play and on a unit controller, which agree except when no
// board is set: the general play then ignores focus and still shows its effect, while the unit
// controller shows nothing.
TEST_F(EffectPlacementTest, ABoardOutOfFocusGetsEffectsOnlyWhenOffScreenEffectsAreOn) {
  struct Case {
    bool inFocus, offScreen, boardSet, expected;
  };
  // The third case is refused because its board is set, out of focus and off-screen effects are
  // off. The fourth has the same two flags but no board, so the general play goes ahead.
  for (const Case& c : {Case{true, false, true, true}, Case{false, true, true, true}, Case{false, false, true, false},
                        Case{false, false, false, true}}) {
    SCOPED_TRACE(::testing::Message() << "focus " << c.inFocus << " off-screen " << c.offScreen << " board "
                                      << c.boardSet);
    board->IsBoardShownInFocus = c.inFocus;
    AttachedEffectController configured;
    configured.instantiateVFXWhenOffScreen = c.offScreen;
    // The play has to be owned by a shared_ptr: the pool callback reaches it through
    // weak_from_this, which would be empty for the local `configured`, and the instance would go
    // straight back.
    std::shared_ptr<GeneralEffectController> play = configured.MakePlayCopy();
    engine::Node* holder = engine::Node::Create("Holder", board->node());
    play->EffectHolderTransform = engine::Weak<engine::Node>(holder);
    if (c.boardSet) play->SetBattleBoard(board);
    VFX* got = nullptr;
    play->InstantiateEffect(Type::GENERAL_ARROW, [&](VFX* v) { got = v; });
    EXPECT_EQ(got != nullptr, c.expected);
    if (got) {
      EXPECT_EQ(got->node()->parent(), holder) << "under the play's holder";
      EXPECT_TRUE(engine::Vector3::Approximately(got->node()->localPosition(), {0, 0, 0}, 1e-6f));
      // Gives the arrow back so that later cases still find idle ones.
      got->StopAndClear();
    }

    // Unlike the general play, this controller is a component on a node and has no holder of its
    // own, so its instances are expected under the board's.
    auto* unit = engine::Node::Create("Unit Model")->AddComponent<PlainEffectController>();
    unit->instantiateVFXWhenOffScreen = c.offScreen;
    if (c.boardSet) unit->SetBattleBoard(board);
    got = nullptr;
    unit->InstantiateEffect(Type::GENERAL_ARROW, [&](VFX* v) { got = v; });
    // A unit controller without a board shows nothing at all.
    EXPECT_EQ(got != nullptr, c.expected && c.boardSet);
    if (got) {
      EXPECT_EQ(got->node()->parent(), board->effectHolder) << "under the board's effect holder";
      got->StopAndClear();
    }
  }
}

// The flag goes from true to false at the death and back to true in OnPassiveStart, which the test
// class does not override.
TEST_F(EffectPlacementTest, AUnitControllersSpawnFlagIsArmedAgainAtTheNextRoundStart) {
  auto* unit = engine::Node::Create("Unit Model")->AddComponent<PlainEffectController>();
  EXPECT_TRUE(unit->shouldSpawnEffects);
  unit->OnUnitDeath();
  EXPECT_FALSE(unit->shouldSpawnEffects);
  unit->OnPassiveStart();
  EXPECT_TRUE(unit->shouldSpawnEffects) << "the same model fights again in a later round";
}

// Covers both ends of a play's life: no holder before the request, and no play by the time the
// instance arrives.
TEST_F(EffectPlacementTest, APlayWhoseHolderWentTakesNothingAndAFreedPlayGivesItsInstanceBack) {
  AttachedEffectController configured;
  std::shared_ptr<GeneralEffectController> play = configured.MakePlayCopy();
  bool called = false;
  // A holder that was never set counts as not alive, so the call returns before it reaches the
  // pool.
  play->InstantiateEffect(Type::GENERAL_ARROW, [&](VFX*) { called = true; });
  EXPECT_FALSE(called) << "no holder: nothing is taken";
  EXPECT_TRUE(VfxPool::Instance()->OutOfPoolObjects().empty());

  // A request still on its way when its play is freed: the instance goes straight back.
  VfxPool::Instance()->PoolOf(Type::GENERAL_ARROW)->SetPoolSize(0);
  // The holder stays alive to the end, so it is the freed play alone that sends the instance back.
  play->EffectHolderTransform = engine::Weak<engine::Node>(board->effectHolder);
  play->InstantiateEffect(Type::GENERAL_ARROW, [&](VFX*) { called = true; });
  EXPECT_TRUE(play->IsPlaying()) << "waiting for its instance counts as playing";
  // Drops the only strong reference. The waiting callback holds a weak one, so it cannot keep the
  // play alive.
  play.reset();
  harness.StepFrames(3);
  EXPECT_FALSE(called);
  EXPECT_TRUE(VfxPool::Instance()->OutOfPoolObjects().empty());
  // One instance was still made for the abandoned request, and it now lies idle in the pool.
  EXPECT_EQ(testing::CountsOf(Type::GENERAL_ARROW), (testing::PoolCounts{1, 1}));
}

// Two instances are taken but only the first is played, which separates what they share, the
// material, from what each has alone, its return to the pool.
TEST_F(EffectPlacementTest, TheGroundRippleRunsItsSharedMaterialValueAndReturnsWhenDone) {
  std::vector<VFX_AnimateMaterialFloatValue*> ripples;
  for (int i = 0; i < 2; ++i)
    VfxPool::Instance()->Take(Type::GENERAL_BOARD_PLACEMENT_GROUND_QUAKE,
                              [&](VFX* v) { ripples.push_back(dynamic_cast<VFX_AnimateMaterialFloatValue*>(v)); });
  ASSERT_TRUE(harness.StepUntil([&] { return ripples.size() == 2; }, 100));
  // The cast gives null for an instance of another class, so this also checks which class the
  // template uses.
  for (auto* r : ripples) ASSERT_NE(r, nullptr);
  ripples[0]->SetParent(board->effectHolder);
  ripples[0]->Play();
  ASSERT_NE(ripples[0]->CurrentMaterial(), nullptr);
  EXPECT_EQ(ripples[0]->CurrentMaterial(), ripples[1]->objectRenderer->sharedMaterial().get())
      << "the template's material, not a copy";
  // Read from the instance so that the steps below follow the template's setting.
  const float duration = ripples[0]->animationDuration;
  harness.StepSeconds(duration / 2);
  const float mid = ripples[0]->CurrentMaterial()->GetFloat("_AnimationSlider");
  // Half the duration should give a value near 0.5; the wide band leaves room for the size of the
  // frame steps.
  EXPECT_GT(mid, 0.3f);
  EXPECT_LT(mid, 0.7f);
  EXPECT_TRUE(ripples[0]->isOutOfPool());
  // The extra 0.05 seconds carries the run safely past its end.
  harness.StepSeconds(duration / 2 + 0.05);
  EXPECT_NEAR(ripples[0]->CurrentMaterial()->GetFloat("_AnimationSlider"), 1.0f, 1e-4f);
  EXPECT_FALSE(ripples[0]->isOutOfPool()) << "back once the value has run";
  // It was never played, so nothing sends it back, although its material has changed along with
  // the first one's.
  EXPECT_TRUE(ripples[1]->isOutOfPool());
}

}  // namespace
}  // namespace Skarnvald
