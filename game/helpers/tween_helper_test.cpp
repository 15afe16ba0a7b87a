/*
 * Runs the tween helpers in a headless engine and checks the node's scale, the group's alpha and
 * the label's text at chosen moments. Each scenario builds a fresh Scene, starts an effect and
 * steps time by hand, so the outcome depends on the frames stepped and not on the wall clock. For
 * absent nodes and groups the world's count of active tweens has to stay at 0.
 */
#include "game/helpers/tween_helper.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/node.h"
#include "engine/testing/headless_harness.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"

namespace Skarnvald {
namespace {

using engine::CanvasGroup;
using engine::HeadlessHarness;
using engine::Label;
using engine::Node;
using engine::Tweens;
using engine::Vector3;

// Members are initialised in declaration order: the harness, which holds the world, has to exist
// before the node, and the node before its two components. A frame is 0.05 s, so 0.1 s is two
// frames.
struct Scene {
  HeadlessHarness h{0.05f};
  Node* node = Node::Create("widget");
  CanvasGroup* group = node->AddComponent<CanvasGroup>();
  Label* label = node->AddComponent<Label>();
};

TEST(TweenHelperButton, PressAndReleaseScale) {
  Scene s;
  EXPECT_EQ(TweenHelper::ButtonInteractTween(nullptr, true), 0);
  EXPECT_EQ(engine::TweenManager::Of(s.h.world()).activeCount(), 0u);
  const engine::TweenId down = TweenHelper::ButtonInteractTween(s.node, true);
  EXPECT_GT(down, 0);
  // The press runs for its default duration, which has to be over within these two frames: the
  // scale is exactly 0.8 and the id no longer runs.
  s.h.StepSeconds(0.1);
  EXPECT_EQ(s.node->localScale(), Vector3(0.8f, 0.8f, 0.8f));
  EXPECT_FALSE(Tweens::IsRunning(down));
  TweenHelper::ButtonInteractTween(s.node, false, 0.2f);
  // Half of the 0.2 s release has passed, so the scale lies strictly between 0.8 and 1; the bounds
  // leave the easing curve open.
  s.h.StepSeconds(0.1);
  EXPECT_GT(s.node->localScale().x, 0.8f);
  EXPECT_LT(s.node->localScale().x, 1.0f);
  s.h.StepSeconds(0.1);
  EXPECT_EQ(s.node->localScale(), Vector3::one());
}

TEST(TweenHelperFade, FadesStartWhereTheySayAndComplete) {
  struct Case {
    const char* name;
    bool fadeIn;
    float startAlpha;
    float time;
    // Tells a fade that still has to run from one that finishes inside the call: with a time of 0
    // or below this already equals endAlpha.
    float alphaRightAfterCall;
    float endAlpha;
  };
  const std::vector<Case> cases = {
      {"fade-in from a visible group drops to 0 first", true, 1.0f, 0.5f, 0.0f, 1.0f},
      {"fade-out runs from the present alpha", false, 0.3f, 0.5f, 0.3f, 0.0f},
      {"zero-time fade-in sets at once", true, 0.2f, 0.0f, 1.0f, 1.0f},
      {"negative-time fade-out sets at once", false, 0.7f, -1.0f, 0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    s.group->SetAlpha(c.startAlpha);
    int completions = 0;
    std::vector<float> seen;
    if (c.fadeIn)
      TweenHelper::FadeInCanvasGroup(s.group, c.time, [&] { ++completions; });
    else
      TweenHelper::FadeOutCanvasGroup(s.group, c.time, [&] { ++completions; });
    EXPECT_FLOAT_EQ(s.group->alpha(), c.alphaRightAfterCall);
    // Fifteen frames are 0.75 s, past the 0.5 s of the longest case, so the extra frames would
    // also expose a second completion call.
    for (int i = 0; i < 15; ++i) {
      s.h.StepFrame();
      seen.push_back(s.group->alpha());
    }
    EXPECT_FLOAT_EQ(s.group->alpha(), c.endAlpha);
    EXPECT_EQ(completions, 1);
    for (std::size_t i = 1; i < seen.size(); ++i) {
      if (c.fadeIn) {
        EXPECT_GE(seen[i], seen[i - 1]);
      } else {
        EXPECT_LE(seen[i], seen[i - 1]);
      }
    }
  }
  Scene s;
  TweenHelper::FadeInCanvasGroup(nullptr, 1);  // absent group: nothing
  TweenHelper::FadeOutCanvasGroup(nullptr, 1, [] { FAIL(); });
  EXPECT_EQ(engine::TweenManager::Of(s.h.world()).activeCount(), 0u);
}

TEST(TweenHelperFlash, PopsWaitsFadesAndEndsInactive) {
  Scene s;
  // An inactive node with alpha 0.2 shows that the flash itself activates the node and sets the
  // alpha to 1 before the first frame.
  s.node->SetActive(false);
  s.group->SetAlpha(0.2f);
  TweenHelper::FlashEffect(s.group, 1.5f, 0.25f);
  EXPECT_TRUE(s.node->activeSelf());
  EXPECT_EQ(s.node->localScale(), Vector3::zero());
  EXPECT_EQ(s.group->alpha(), 1.0f);
  s.h.StepSeconds(0.2);
  EXPECT_EQ(s.node->localScale(), Vector3(1.5f, 1.5f, 1));
  s.h.StepSeconds(0.2);
  EXPECT_EQ(s.group->alpha(), 1.0f);  // still waiting before the fade
  s.h.StepSeconds(1.0);
  EXPECT_EQ(s.group->alpha(), 0.0f);
  EXPECT_EQ(s.node->localScale(), Vector3::zero());
  EXPECT_FALSE(s.node->activeSelf());
}

TEST(TweenHelperFlash, DeactivatedBeforeThePopEndsNeverFades) {
  Scene s;
  TweenHelper::FlashEffect(s.group, 2.0f);
  s.h.StepSeconds(0.1);
  s.node->SetActive(false);
  s.h.StepSeconds(2.0);
  EXPECT_FALSE(s.node->activeSelf());
  EXPECT_EQ(s.group->alpha(), 1.0f);
  EXPECT_FALSE(Tweens::IsTweening(s.node));
}

TEST(TweenHelperFlash, CallingAgainCancelsTheRunningFlash) {
  Scene s;
  TweenHelper::FlashEffect(s.group, 2.0f);
  s.h.StepSeconds(0.3);  // popped, fading soon
  // The 10 s wait keeps the second flash from fading during the 1.5 s below, so a drop in alpha
  // could come only from the first one.
  TweenHelper::FlashEffect(s.group, 3.0f, 10.0f);
  s.h.StepSeconds(1.5);
  EXPECT_TRUE(s.node->activeSelf());  // the first flash's fade never ran
  EXPECT_EQ(s.node->localScale(), Vector3(3, 3, 1));
  EXPECT_EQ(s.group->alpha(), 1.0f);
}

TEST(TweenHelperCounter, CountsShowsTheEndValueAndScalesWhenAsked) {
  struct Case {
    const char* name;
    float from, to;
    bool animateScale;
    Vector3 scaleAtStart;
  };
  const std::vector<Case> cases = {
      {"counting up pops big", 10, 250, true, {2, 2, 1}},
      {"counting down starts small", 250, 10, true, {0.5f, 0.5f, 1}},
      {"equal values start small", 5, 5, true, {0.5f, 0.5f, 1}},
      {"no scale asked leaves the scale alone", 10, 250, false, {1, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    bool done = false;
    // Two frames of 0.05 s use up the 0.1 s delay; until then neither text nor scale may change.
    TweenHelper::AnimateCurrencyCounter(s.label, c.from, c.to, 0.1f, c.animateScale, [&] { done = true; });
    s.h.StepFrame();  // the delay is not over yet
    EXPECT_EQ(s.label->text(), "");
    EXPECT_EQ(s.node->localScale(), Vector3::one());
    s.h.StepFrame();  // the counter begins
    EXPECT_EQ(s.node->localScale(), c.scaleAtStart);
    EXPECT_EQ(s.label->text(), TweenHelper::FormatCounterValue(c.from));
    s.h.StepSeconds(0.25);
    // From 5 to 5 the text can't differ from the start value, so that case is left out.
    if (c.from != c.to) {
      EXPECT_NE(s.label->text(), TweenHelper::FormatCounterValue(c.from));
    }
    s.h.StepSeconds(0.5);
    EXPECT_TRUE(done);
    EXPECT_EQ(s.label->text(), TweenHelper::FormatCounterValue(c.to));
    EXPECT_EQ(s.node->localScale(), Vector3::one());
  }
}

TEST(TweenHelperCounter, NumberFormat) {
  struct Case {
    float value;
    const char* text;
  };
  // 1234567 is below 2^24 and so exact as a float; its text has to show all seven digits without
  // an exponent.
  for (const Case c : {Case{0, "0"}, Case{250, "250"}, Case{12.5f, "12.5"}, Case{-3, "-3"}, Case{1234567, "1234567"}})
    EXPECT_EQ(TweenHelper::FormatCounterValue(c.value), c.text);
  TweenHelper::AnimateCurrencyCounter(nullptr, 0, 1, 0, true, nullptr);  // absent label: nothing
}

}  // namespace
}  // namespace Skarnvald
