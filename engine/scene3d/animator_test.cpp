/*
 * Drives an Animator through a headless harness in 0.1 s frames and checks its states, parameters,
 * log and the movement of a child node. The fixture builds a model with one body and gives it the
 * two-layer controller below, so the expected times follow from that controller's clip lengths.
 * Triggers and float changes act in the next stepped frame, while Play acts at once. The frame
 * that enters a state adds no time to it, which the frame counts rely on. The last test needs no
 * scene and only feeds bad descriptions to the reader.
 */
#include "engine/scene3d/animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/testing/headless_harness.h"

namespace engine {
namespace {

// Most clips leave their pose to be guessed from the name; WAVE names "taunt" because its name
// contains no known word. NONE has no clip, so the second layer rests there playing nothing.
// Changing a length here shifts the timings in the tests.
constexpr const char* kUnitController = R"({
  "name": "Unit",
  "parameters": [
    { "name": "PlayAttack", "type": "Trigger" }, { "name": "PlayDeath", "type": "Trigger" },
    { "name": "WalkSpeed", "type": "Float" }, { "name": "AttackSpeed", "type": "Float", "default": 1 },
    { "name": "Wave", "type": "Trigger" }
  ],
  "clips": [
    { "name": "IDLE", "length": 1.5, "loop": true }, { "name": "WALK", "length": 0.8, "loop": true },
    { "name": "ATTACK", "length": 1.0 }, { "name": "DEATH", "length": 1.2 }, { "name": "WAVE", "length": 0.5, "pose": "taunt" }
  ],
  "layers": [
    { "name": "Base", "default": "IDLE",
      "states": [ { "name": "IDLE", "clip": "IDLE" }, { "name": "WALK", "clip": "WALK" },
                  { "name": "ATTACK", "clip": "ATTACK", "speedParameter": "AttackSpeed" },
                  { "name": "DEATH", "clip": "DEATH" } ],
      "transitions": [
        { "from": "*", "to": "DEATH", "trigger": "PlayDeath" },
        { "from": "IDLE", "to": "ATTACK", "trigger": "PlayAttack" },
        { "from": "WALK", "to": "ATTACK", "trigger": "PlayAttack" },
        { "from": "ATTACK", "to": "IDLE", "exitTime": 1 },
        { "from": "IDLE", "to": "WALK", "float": "WalkSpeed", "greater": 0.5 },
        { "from": "WALK", "to": "IDLE", "float": "WalkSpeed", "less": 0.5 } ] },
    { "name": "Gestures", "default": "NONE",
      "states": [ { "name": "NONE" }, { "name": "WAVE", "clip": "WAVE" } ],
      "transitions": [ { "from": "NONE", "to": "WAVE", "trigger": "Wave" }, { "from": "WAVE", "to": "NONE", "exitTime": 1 } ] }
  ] })";

// Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value. On
// failure the caller gets null.
AnimatorControllerPtr Read(const std::string& text) {
  std::string error;
  auto c = RuntimeAnimatorController::FromText(text, error);
  EXPECT_TRUE(c) << error;
  return c;
}

class AnimatorTest : public ::testing::Test {
 protected:
  // The harness is a member, so it is constructed before SetUp creates any node. The body starts
  // at height 1, the rest position that the movement tests compare with.
  void SetUp() override {
    model = Node::Create("Unit Model");
    body = Node::Create("Body", model);
    body->SetLocalPosition({0, 1, 0});
    animator = model->AddComponent<Animator>();
    animator->SetRuntimeAnimatorController(Read(kUnitController));
  }
  HeadlessHarness h{0.1f};
  Node* model = nullptr;
  Node* body = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ATriggerPlaysItsStateOnceAndIsConsumed) {
  EXPECT_TRUE(animator->IsInState("IDLE"));
  animator->SetTrigger("PlayAttack");
  EXPECT_TRUE(animator->IsInState("IDLE"));  // taken in the next update
  h.StepFrame();
  EXPECT_TRUE(animator->IsInState("ATTACK"));
  EXPECT_FALSE(animator->IsTriggerSet("PlayAttack"));
  // 0.85 s is still short of the one-second clip; the next 0.2 s carry it past exitTime 1.
  h.StepSeconds(0.85);
  EXPECT_TRUE(animator->IsInState("ATTACK"));
  h.StepSeconds(0.2);  // the one-second clip is over
  EXPECT_TRUE(animator->IsInState("IDLE"));
}

TEST_F(AnimatorTest, ASpeedParameterFitsTheClipIntoTheAttackTime) {
  // 1 / 0.4 is 2.5, so each 0.1 s frame advances the clip by 0.25. Three frames give 0.75, and two
  // more pass 1 and trigger the exit.
  animator->SetFloat("AttackSpeed", 1.0f / 0.4f);  // clip length / attack time
  animator->SetTrigger("PlayAttack");
  h.StepFrame();
  ASSERT_TRUE(animator->IsInState("ATTACK"));
  h.StepFrames(3);  // 0.3 s at 2.5x
  EXPECT_TRUE(animator->IsInState("ATTACK"));
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.75f, 1e-3f);
  h.StepFrames(2);
  EXPECT_TRUE(animator->IsInState("IDLE"));
}

TEST_F(AnimatorTest, FloatsMoveBetweenStatesBothWays) {
  struct Step {
    float walkSpeed;
    const char* expected;
  };
  // The steps share one animator, so each starts from the state the previous one left. The
  // repeated 1 checks that WALK stays put while its float is still high; 0.2 and 0.6 lie on either
  // side of the 0.5 threshold.
  const std::vector<Step> steps = {{1, "WALK"}, {1, "WALK"}, {0.2f, "IDLE"}, {0.6f, "WALK"}, {0, "IDLE"}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.walkSpeed);
    animator->SetFloat("WalkSpeed", s.walkSpeed);
    h.StepFrame();
    EXPECT_TRUE(animator->IsInState(s.expected)) << animator->GetCurrentAnimatorStateInfo().name;
    EXPECT_FLOAT_EQ(animator->GetFloat("WalkSpeed"), s.walkSpeed);
  }
}

TEST_F(AnimatorTest, AnyStateTriggersInterruptAndLayersRunApart) {
  animator->SetFloat("WalkSpeed", 1);
  animator->SetTrigger("Wave");
  h.StepFrame();
  EXPECT_TRUE(animator->IsInState("WALK", 0));
  EXPECT_TRUE(animator->IsInState("WAVE", 1));
  EXPECT_EQ(animator->GetLayerIndex("Gestures"), 1);
  // PlayDeath leaves from "*", so it takes the first layer out of WALK, while the second layer
  // goes on with its wave.
  animator->SetTrigger("PlayDeath");
  h.StepFrame();
  EXPECT_TRUE(animator->IsInState("DEATH", 0));
  EXPECT_TRUE(animator->IsInState("WAVE", 1));

  animator->Play("IDLE", 0);  // at once, no frame needed
  EXPECT_TRUE(animator->IsInState("IDLE", 0));
  animator->Play("WAVE", -1, 0.5f);  // the first layer that has it
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(1).normalizedTime, 0.5f, 1e-5f);
  // Starting at 0.5, the 0.5 s clip has 0.25 s left, so 0.3 s is enough to reach its exit.
  h.StepSeconds(0.3);
  EXPECT_TRUE(animator->IsInState("NONE", 1));
}

TEST_F(AnimatorTest, TheLogHoldsWhatWasAskedAndWhatHappenedInOrder) {
  // Drops whatever the setup has logged, so the comparison below can be exact.
  animator->ClearLog();
  animator->SetFloat("WalkSpeed", 0);
  animator->SetTrigger("PlayAttack");
  h.StepFrame();
  animator->Play("DEATH", 0);
  animator->SetTrigger("NoSuchTrigger");
  // The trigger's "enter" line comes from the stepped frame, while Play writes its own without
  // one. An unknown trigger is still recorded as asked for, and the engine log gets the complaint.
  EXPECT_EQ(animator->LogLines(), (std::vector<std::string>{"float WalkSpeed=0", "trigger PlayAttack", "enter 0:ATTACK",
                                                            "play DEATH@0", "enter 0:DEATH", "trigger NoSuchTrigger"}));
  EXPECT_TRUE(h.LogContains("parameter \"NoSuchTrigger\" does not exist"));
}

TEST_F(AnimatorTest, OverrideControllersSwapClipsByNameAndKeepTheStates) {
  auto base = Read(kUnitController);
  // The base controller's text is pasted in whole as the value of "base".
  std::string text = R"({ "name": "Knight", "base": )" + std::string(kUnitController) +
                     R"(, "clips": { "ATTACK": { "name": "Knight_Attack", "length": 0.6 },
                                     "IDLE": { "name": "Knight_Idle", "length": 2.0 } } })";
  auto knight = Read(text);
  ASSERT_TRUE(knight);
  auto* over = dynamic_cast<const AnimatorOverrideController*>(knight.get());
  ASSERT_NE(over, nullptr);
  EXPECT_EQ(over->runtimeAnimatorController()->animationClips().size(), 5u);
  struct Expect {
    const char* baseName;
    const char* played;
    float length;
    bool loop;
  };
  // Knight_Idle gives no "loop", so its true comes from the base's IDLE. Clips without a
  // replacement appear unchanged in their old places.
  const std::vector<Expect> expected = {{"IDLE", "Knight_Idle", 2.0f, true},
                                        {"WALK", "WALK", 0.8f, true},
                                        {"ATTACK", "Knight_Attack", 0.6f, false},
                                        {"DEATH", "DEATH", 1.2f, false},
                                        {"WAVE", "WAVE", 0.5f, false}};
  ASSERT_EQ(knight->animationClips().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].baseName);
    EXPECT_EQ(over->runtimeAnimatorController()->animationClips()[i].name, expected[i].baseName);
    EXPECT_EQ(knight->animationClips()[i].name, expected[i].played);
    EXPECT_FLOAT_EQ(knight->animationClips()[i].length, expected[i].length);
    EXPECT_EQ(knight->animationClips()[i].loop, expected[i].loop);
  }
  // The override's lengths drive the states: the attack is over after 0.6 s.
  animator->SetRuntimeAnimatorController(knight);
  animator->SetTrigger("PlayAttack");
  h.StepFrame();
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().length, 0.6f);
  h.StepSeconds(0.65);
  EXPECT_TRUE(animator->IsInState("IDLE"));
}

TEST_F(AnimatorTest, ClipsMoveThePlaceholderModelVisibly) {
  h.StepFrame();
  const Vector3 rest = body->localPosition();
  animator->SetTrigger("PlayAttack");
  // The first frame enters ATTACK and the other three bring the one-second clip to 0.3, where the
  // thrust peaks at 0.45 along z. Idle moves only y, so the z taken at rest is a fair reference.
  h.StepFrames(4);                                    // into the thrust
  EXPECT_GT(body->localPosition().z, rest.z + 0.2f);  // a lunge forward
  h.StepSeconds(1.2);
  EXPECT_LT(std::fabs(body->localPosition().z - rest.z), 0.05f);  // back at rest for idle

  animator->SetTrigger("PlayDeath");
  h.StepSeconds(2.0);                            // the clip does not loop: the last pose holds
  // At the end of the death clip the offset is -0.35 and the tilt 85 degrees, so the body is near
  // 0.65 and passes both limits.
  EXPECT_LT(body->localPosition().y, 1 - 0.3f);  // sunk
  EXPECT_GT(Quaternion::Angle(body->localRotation(), Quaternion::identity()), 60.0f);  // fallen over
}

// A model hidden while fallen (a unit that died in the last fight, hidden for the buy
// round) comes back standing in its default state; a set trigger does not survive either.
TEST_F(AnimatorTest, HidingTheModelRewindsItToItsDefaultStateAndRestPose) {
  h.StepFrame();
  animator->SetTrigger("PlayDeath");
  h.StepSeconds(2.0);
  ASSERT_TRUE(animator->IsInState("DEATH"));
  animator->SetFloat("WalkSpeed", 1);
  // DEATH has no transition for this trigger, so it would stay pending. If it or the raised
  // WalkSpeed survived hiding, the model would leave IDLE in the half second stepped at the end.
  animator->SetTrigger("PlayAttack");
  model->SetActive(false);
  // No frame is stepped after hiding, so the rest pose must be back as soon as SetActive returns.
  EXPECT_TRUE(Vector3::Approximately(body->localPosition(), {0, 1, 0}));
  EXPECT_LT(Quaternion::Angle(body->localRotation(), Quaternion::identity()), 0.01f);
  model->SetActive(true);
  EXPECT_TRUE(animator->IsInState("IDLE"));
  EXPECT_FLOAT_EQ(animator->GetFloat("WalkSpeed"), 0);
  // Together with WalkSpeed this shows that floats return to their own defaults, 0 and 1, and not
  // simply to zero.
  EXPECT_FLOAT_EQ(animator->GetFloat("AttackSpeed"), 1);
  EXPECT_FALSE(animator->IsTriggerSet("PlayAttack"));
  h.StepSeconds(0.5);
  EXPECT_TRUE(animator->IsInState("IDLE"));
  // The idle bob reaches 0.04, so the tolerance has to be wider than that.
  EXPECT_LT(std::fabs(body->localPosition().y - 1), 0.05f);
}

TEST(AnimatorController, BadDescriptionsFailNamingThePlace) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Each text gets past the checks that run before the one it targets. Layers with no states are
  // valid, which keeps several cases short.
  const std::vector<Case> cases = {
      {R"({ "name": "A", "layers": [] })", "needs at least one layer"},
      {R"({ "name": "A", "parameters": [ { "name": "X", "type": "Vector" } ], "layers": [ { "states": [] } ] })",
       "unknown type \"Vector\""},
      {R"({ "name": "A", "layers": [ { "states": [ { "name": "S", "clip": "Missing" } ] } ] })",
       "unknown clip \"Missing\""},
      {R"({ "name": "A", "layers": [ { "states": [ { "name": "S" } ], "transitions": [ { "to": "S", "trigger": "T" } ] } ] })",
       "unknown trigger \"T\""},
      {R"({ "name": "A", "layers": [ { "states": [ { "name": "S" } ], "transitions": [ { "to": "Q", "exitTime": 1 } ] } ] })",
       "unknown state \"Q\""},
      {R"({ "name": "A", "clips": [ { "name": "C", "length": 0 } ], "layers": [ { "states": [] } ] })",
       "positive length"},
      {R"({ "name": "O", "base": { "name": "B", "layers": [ { "states": [] } ] }, "clips": { "NOPE": { "name": "X" } } })",
       "has no clip \"NOPE\""},
      {"not json", "not JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(RuntimeAnimatorController::FromText(c.text, error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace engine
