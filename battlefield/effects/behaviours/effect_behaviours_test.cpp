// The effect behaviours, each against what it must do frame by frame, on the client's
// effect templates where one carries it and on a small node of its own otherwise.
#include <gtest/gtest.h>

#include <memory>

#include "battlefield/effects/behaviours/enable_delayed.h"
#include "battlefield/effects/behaviours/lava_pile_vfx_behaviour.h"
#include "battlefield/effects/behaviours/maggot_vfx_behaviour.h"
#include "battlefield/effects/behaviours/mesh_set_vertex_color.h"
#include "battlefield/effects/behaviours/move_forward_forever.h"
#include "battlefield/effects/behaviours/offset_material_forever.h"
#include "battlefield/effects/behaviours/simple_rotate_forever_y.h"
#include "battlefield/effects/behaviours/whirlpool_vfx_behaviour.h"
#include "battlefield/effects/testdata/effects_fixture.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/scene3d/animator.h"
#include "engine/scene3d/material.h"
#include "engine/scene3d/mesh_renderer.h"

namespace Skarnvald {
namespace {

using T = AddressConfig::EffectType;
// The fixed frame length that turns seconds into frames in these tests: half a second is 30
// frames.
constexpr float kFrame = 1.0f / 60.0f;

class EffectBehavioursTest : public ::testing::Test {
 protected:
  // The frame time is set first, because the samples below count frames and would be off at
  // another rate.
  void SetUp() override {
    harness.SetFrameTime(kFrame);
    ASSERT_TRUE(testing::StartEffects(harness, true));
    stage = engine::Node::Create("Stage");
  }
  // An instance of the template of `type`, shown on the stage (which starts its behaviours).
  VFX* Show(T type) {
    // The pool answers through a callback, perhaps some frames later, so frames are stepped until
    // it has been called, 300 at most. The separate flag tells an answer of null from no answer
    // yet. No frame is stepped after the instance is put on the stage, so the caller sees it
    // exactly as its OnEnable left it, which is frame 0 of the samples.
    VFX* got = nullptr;
    bool called = false;
    VfxPool::Instance()->Take(type, [&](VFX* v) {
      got = v;
      called = true;
    });
    EXPECT_TRUE(harness.StepUntil([&] { return called; }, 300));
    if (got) got->SetParent(stage);
    return got;
  }

  engine::HeadlessHarness harness;
  engine::Node* stage = nullptr;
};

// Frames (counted from the show) at which each growing behaviour is sampled.
struct Sample {
  int frame;
  float value;
};

TEST_F(EffectBehavioursTest, TheLavaPileRisesOver180FramesHoldsTwoSecondsAndSinksOver180) {
  VFX* vfx = Show(T::ULTIMATE_ORLUM_RUNEMASTER_VOLCANOS_CALL);
  ASSERT_NE(vfx, nullptr);
  auto* pile = vfx->node()->GetComponentInChildren<LavaPileVFXBehaviour>();
  ASSERT_NE(pile, nullptr) << "the template carries the pile";
  engine::MeshRenderer* mound = pile->meshRenderer.Get();
  ASSERT_NE(mound, nullptr);
  // The cast drops a fraction of a frame, so the samples around the end of the hold keep about two
  // frames away from it.
  const int hold = int(pile->timeUntilFadingAway / kFrame);
  int frame = 0;
  // The first step is applied at once when shown, so frame n shows step n + 1: frame 89 gives
  // 90/180 and frame 179 gives 1. The sinking runs the same way down, with step 90 back at one
  // half, and 200 frames after its start it is long at 0.
  for (const Sample& s : {Sample{0, 1.0f / 180}, Sample{89, 90.0f / 180}, Sample{179, 1}, Sample{179 + hold - 2, 1},
                          Sample{181 + hold + 89, 1 - 90.0f / 180}, Sample{181 + hold + 200, 0}}) {
    SCOPED_TRACE(::testing::Message() << "frame " << s.frame);
    // Only the distance from the last sample is stepped, so the samples must be listed in rising
    // order.
    harness.StepFrames(s.frame - frame);
    frame = s.frame;
    // One and a half steps of slack, since the timed hold may end a frame earlier or later.
    EXPECT_NEAR(pile->node()->localScale().z, s.value, 1.5f / 180);
    EXPECT_FLOAT_EQ(pile->node()->localScale().x, 1);
    EXPECT_NEAR(mound->material()->GetFloat("_Opacity"), pile->node()->localScale().z, 1e-6f);
  }
  // Shown again, it starts over.
  vfx->StopAndClear();
  // The pool must hand back the same instance, as pile still points into the first one. No frame
  // is stepped before the check, so it sees the first step of a new rise.
  VFX* again = Show(T::ULTIMATE_ORLUM_RUNEMASTER_VOLCANOS_CALL);
  ASSERT_EQ(again, vfx);
  EXPECT_NEAR(pile->node()->localScale().z, 1.0f / 180, 1e-6f);
}

TEST_F(EffectBehavioursTest, TheWhirlpoolOpensToSevenTenthsTurnsAndClosesFromJustUnderFull) {
  VFX* vfx = Show(T::ULTIMATE_NEREVAI_WAVEBINDER_CRUSHING_DEPTH);
  ASSERT_NE(vfx, nullptr);
  auto* whirl = vfx->node()->GetComponent<WhirlpoolVFXBehaviour>();
  ASSERT_NE(whirl, nullptr);
  engine::Node* model = whirl->whirlpoolModel.Get();
  ASSERT_NE(model, nullptr);
  auto* spin = model->GetComponentInChildren<SimpleRotateForeverY>();
  ASSERT_NE(spin, nullptr);
  // Read before any frame is stepped, so the turn measured at the end covers all the sampled
  // frames.
  const float y0 = spin->node()->localEulerAngles().y;
  const int hold = int(whirl->timeUntilFadingAway / kFrame);
  int frame = 0;
  // The closing counts down from 1 and not from the 0.7 of the hold, so its first sample is
  // 179/180, about 0.994, and the model grows for a moment before it shrinks.
  for (const Sample& s : {Sample{0, 0.7f / 180}, Sample{179, 0.7f}, Sample{179 + hold - 2, 0.7f},
                          Sample{181 + hold, 1 - 1.0f / 180}, Sample{181 + hold + 200, 0}}) {
    SCOPED_TRACE(::testing::Message() << "frame " << s.frame);
    harness.StepFrames(s.frame - frame);
    frame = s.frame;
    EXPECT_NEAR(model->localScale().x, s.value, 2.5f / 180);
    EXPECT_FLOAT_EQ(model->localScale().x, model->localScale().y);
  }
  // Degrees per frame, not per second.
  const float y1 = spin->node()->localEulerAngles().y;
  // Angles wrap, so the difference can be negative, and fmod keeps the sign. Adding 100 whole
  // turns makes it positive: from 350 to 10 gives -340, then 35660, then 20.
  const float turned = std::fmod(y1 - y0 + 3600.0f * 10, 360.0f);
  EXPECT_NEAR(turned, std::fmod(float(frame) * spin->rotationSpeed, 360.0f), 1.0f);
}

TEST_F(EffectBehavioursTest, TheMaggotLandsThenBurstsIntoItsSplat) {
  VFX* vfx = Show(T::ULTIMATE_ROTCANTOR_PESTILENCE);
  ASSERT_NE(vfx, nullptr);
  auto* maggot = vfx->node()->GetComponent<MaggotVFXBehaviour>();
  ASSERT_NE(maggot, nullptr);
  // The animator is looked up when the instance is enabled, so this also shows that OnEnable has
  // run.
  ASSERT_NE(maggot->animator.Get(), nullptr);
  ASSERT_TRUE(maggot->maggotVisual.Get() && maggot->splatEffect.Get());
  EXPECT_TRUE(maggot->maggotVisual.Get()->activeSelf());
  // A tenth of a second past the landing, while the swap is still almost two seconds away.
  harness.StepSeconds(maggot->timeUntilLanding + 0.1);
  EXPECT_TRUE(maggot->maggotVisual.Get()->activeSelf());
  EXPECT_FALSE(maggot->splatEffect.Get()->activeSelf());
  // Now 0.1 s past the swap. The routine is finished, so nothing changes the visuals again after
  // ResetMe below.
  harness.StepSeconds(MaggotVFXBehaviour::SPLAT_AFTER_LANDING);
  EXPECT_FALSE(maggot->maggotVisual.Get()->activeSelf());
  EXPECT_TRUE(maggot->splatEffect.Get()->activeSelf());
  maggot->ResetMe();
  EXPECT_TRUE(maggot->maggotVisual.Get()->activeSelf());
  EXPECT_FALSE(maggot->splatEffect.Get()->activeSelf());
}

TEST_F(EffectBehavioursTest, TheTempestWaitsItsStartDelayThenFliesAheadAndResetsToItsOrigin) {
  engine::Node* root = engine::Node::Create("Tempest", stage);
  // The parent is turned so that its forward differs from the world's z axis, and the 0.6 offset
  // on the child makes the move to the origin visible.
  root->SetLocalEulerAngles({0, 90, 0});
  engine::Node* main = engine::Node::Create("Main", root);
  main->SetLocalPosition({0, 0.6f, 0});
  auto* mover = main->AddComponent<MoveForwardForever>();
  mover->startDelay = 0.5f;
  mover->movementSpeed = 3;
  harness.StepFrame();
  EXPECT_TRUE(engine::Vector3::Approximately(main->localPosition(), {0, 0, 0})) << "back at its origin when enabled";
  // With the frame before it this makes 29 frames, one short of the 30 of the delay.
  harness.StepSeconds(0.5 - 2 * kFrame);
  EXPECT_TRUE(engine::Vector3::Approximately(main->localPosition(), {0, 0, 0})) << "still waiting";
  // About 59 of all the frames so far are flight, at 3/60 or 0.05 each, which gives 2.95. The
  // tolerance of 0.15 is three frames.
  harness.StepSeconds(1.0);
  const engine::Vector3 flown = main->position() - root->position();
  EXPECT_NEAR(flown.magnitude(), 3.0f, 0.15f);
  EXPECT_GT(engine::Vector3::Dot(flown.normalized(), root->forward()), 0.999f);
  mover->ResetToPlayAgain();
  EXPECT_TRUE(engine::Vector3::Approximately(main->localPosition(), {0, 0, 0}));
  // Clearing timeAlive is what makes it wait again. With the old value it would have moved in the
  // three frames below.
  EXPECT_FLOAT_EQ(mover->timeAlive, 0);
  harness.StepFrames(3);
  EXPECT_TRUE(engine::Vector3::Approximately(main->localPosition(), {0, 0, 0})) << "waits again";
}

TEST_F(EffectBehavioursTest, SmallBehavioursScrollColourAndEnableAsTheirSettingsSay) {
  engine::Node* n = engine::Node::Create("Strip", stage);
  auto* renderer = n->AddComponent<engine::MeshRenderer>();
  renderer->SetSharedMesh(engine::Mesh::Primitive(engine::PrimitiveType::Quad));
  auto* scroll = n->AddComponent<OffsetMaterialForever>();
  scroll->scrollSpeedX = 0.5f;
  scroll->scrollSpeedY = -0.25f;
  auto* paint = n->AddComponent<Mesh_SetVertexColor>();
  paint->color = engine::Color{1, 0, 0, 1};
  engine::Node* late = engine::Node::Create("Late", stage);
  late->SetActive(false);
  auto* enabler = n->AddComponent<EnableDelayed>();
  // Set before the first frame, because Start takes the target and the delay once.
  enabler->objectToEnable = late;
  enabler->delay = 1.0f;

  harness.StepFrames(30);
  // The scroll follows the engine's running clock, not the age of the component, so the expected
  // offset is worked out from that clock too. A frame of difference is about 0.008 at this speed.
  const float t = float(engine::Time::unscaledTime());
  const engine::Vector2 offset = renderer->material()->GetTextureOffset("_MainTex");
  EXPECT_NEAR(offset.x, t * 0.5f, 0.02f);
  EXPECT_NEAR(offset.y, -t * 0.25f, 0.02f);
  ASSERT_FALSE(renderer->mesh()->colors.empty());
  for (const engine::Color32& c : renderer->mesh()->colors) EXPECT_EQ(c, (engine::Color32{255, 0, 0, 255}));
  paint->color = engine::Color{0, 0, 1, 1};
  harness.StepFrame();
  EXPECT_EQ(renderer->mesh()->colors.front(), (engine::Color32{0, 0, 255, 255})) << "repainted when it changes";
  EXPECT_FALSE(late->activeSelf()) << "not before its delay";
  // 31 frames and 0.6 s make about 1.12 s, past the delay of 1.
  harness.StepSeconds(0.6);
  EXPECT_TRUE(late->activeSelf());
  // Once: switched off again it stays off.
  late->SetActive(false);
  harness.StepSeconds(1.0);
  EXPECT_FALSE(late->activeSelf());
}

}  // namespace
}  // namespace Skarnvald
