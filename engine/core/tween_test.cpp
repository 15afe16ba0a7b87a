/*
 * Pins down when tweens start, report, finish and stop, by stepping a world in 0.25 s frames and
 * comparing what their callbacks recorded. Tweens created in a test body before the first step
 * count the full delta of frame 1. Those created by a Starter, in that frame's Update, take one
 * step without time first and so end a frame later. Callbacks capture the scene and local
 * variables by reference, so these have to outlive the stepping.
 */
#include "engine/core/tween.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/testing/headless_harness.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"

namespace engine {
namespace {

struct TweenScene {
  HeadlessHarness h{0.25f};
  Node* node = Node::Create("n");
  std::vector<std::string> log;
  void Mark(const std::string& s) { log.push_back(s + "@" + std::to_string(h.world().frameCount())); }
  std::string Log() const {
    std::string out;
    for (auto& s : log) out += (out.empty() ? "" : " ") + s;
    return out;
  }
};

// Starts things in the Update of frame 1, as game code does.
class Starter : public Component {
 public:
  std::function<void()> fn;

 protected:
  void Update() override {
    // Emptied before the call, so fn runs in one Update only.
    if (fn) std::exchange(fn, nullptr)();
  }
};

TEST(TweenTiming, StartsInItsFrameAndEndsWhenTheClockReachesIt) {
  struct Case {
    std::string name;
    float delay;
    float duration;
    float timeScale;
    bool unscaled;
    std::string expected;
  };
  // For "delay", frame 1 adds no time, frames 2 and 3 use up the 0.5 s, and the play starts in
  // frame 3 with nothing left over; 0.25 s more ends it in frame 4. A zero duration reports 1.00
  // without a 0.00 before it. With time stopped the tween still reports each frame, but stays at
  // 0.
  const std::vector<Case> cases = {
      {"plain", 0, 0.5f, 1, false, "start@1 0.00@1 0.50@2 1.00@3 done@3"},
      {"zero duration ends at once", 0, 0, 1, false, "start@1 1.00@1 done@1"},
      {"delay", 0.5f, 0.25f, 1, false, "start@3 0.00@3 1.00@4 done@4"},
      {"half speed", 0, 0.25f, 0.5f, false, "start@1 0.00@1 0.50@2 1.00@3 done@3"},
      {"time stopped", 0, 0.25f, 0, false, "start@1 0.00@1 0.00@2 0.00@3 0.00@4 0.00@5 0.00@6"},
      {"unscaled while stopped", 0, 0.25f, 0, true, "start@1 0.00@1 1.00@2 done@2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TweenScene s;
    s.h.world().SetTimeScale(c.timeScale);
    auto* st = s.node->AddComponent<Starter>();
    st->fn = [&] {
      Tweens::Value(s.node, 0, 1, c.duration)
          .SetDelay(c.delay)
          .SetUnscaledTime(c.unscaled)
          .OnStart([&] { s.Mark("start"); })
          .OnUpdate([&](float v) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%.2f", v);
            s.Mark(buf);
          })
          .OnComplete([&] { s.Mark("done"); });
    };
    s.h.StepFrames(6);
    EXPECT_EQ(s.Log(), c.expected);
  }
}

TEST(TweenTiming, DelayedCallsFireOnTheFrameTheirDelayIsReached) {
  struct Case {
    float delay;
    int frame;  // created between frames 0 and 1
  };
  // Frame 1 already counts 0.25 s. A delay of 0.3 falls between two frames and fires in frame 2,
  // at 0.5 s; a zero delay still waits for the tween phase of frame 1.
  for (const Case c : {Case{0, 1}, Case{0.25f, 1}, Case{0.3f, 2}, Case{0.5f, 2}, Case{1.0f, 4}}) {
    TweenScene s;
    int firedAt = -1;
    Tweens::DelayedCall(s.node, c.delay, [&] { firedAt = static_cast<int>(s.h.world().frameCount()); });
    s.h.StepFrames(6);
    EXPECT_EQ(firedAt, c.frame) << "delay " << c.delay;
  }
}

TEST(TweenTiming, ALoopingDelayedCallFiresAfterEveryDelayUntilCancelled) {
  TweenScene s;
  std::vector<int> firedAt;
  const TweenId id =
      Tweens::DelayedCall(s.node, 0.5f, [&] { firedAt.push_back(static_cast<int>(s.h.world().frameCount())); })
          .SetLoops(-1)
          .id();
  s.h.StepFrames(6);
  EXPECT_EQ(firedAt, (std::vector<int>{2, 4, 6}));  // every 0.5 s of 0.25-s frames
  Tweens::Cancel(id);
  s.h.StepFrames(4);
  EXPECT_EQ(firedAt.size(), 3u);

  // A counted loop calls once per play.
  int calls = 0;
  // Two calls come from onLoop and the third from onComplete; 8 frames leave room for a surplus
  // call to show.
  Tweens::DelayedCall(s.node, 0.25f, [&] { ++calls; }).SetLoops(3);
  s.h.StepFrames(8);
  EXPECT_EQ(calls, 3);
}

TEST(TweenIds, IdsCancelAndRunningState) {
  TweenScene s;
  const TweenId a = Tweens::Value(s.node, 0, 1, 1).id();
  // A zero delay finishes in the first frame, which gives the cancel below a finished id.
  const TweenId b = Tweens::DelayedCall(s.node, 0, [] {}).id();
  EXPECT_GT(a, 0);
  EXPECT_GT(b, a);
  EXPECT_TRUE(Tweens::IsRunning(a));
  s.h.StepFrame();
  EXPECT_FALSE(Tweens::IsRunning(b));  // finished
  Tweens::Cancel(b);                   // finished id: no-op
  Tweens::Cancel(0);
  Tweens::Cancel(99999);
  EXPECT_TRUE(Tweens::IsRunning(a));
  bool completed = false;
  // A handle can be rebuilt from an id and still reaches the running tween.
  Tween(a).OnComplete([&] { completed = true; });
  Tweens::Cancel(a);
  EXPECT_FALSE(Tweens::IsRunning(a));
  s.h.StepFrames(8);
  EXPECT_FALSE(completed);  // a cancelled tween does not complete
  const TweenId c = Tweens::Value(s.node, 0, 1, 1).OnComplete([&] { completed = true; }).id();
  // Completes inside this call, with no frame stepped.
  Tweens::Cancel(c, true);
  EXPECT_TRUE(completed);
  // A null owner is allowed and gives a tween that does not depend on an object's life.
  EXPECT_GT(Tweens::Value(nullptr, 0, 1, 1).id(), c);  // ids are not reused
}

TEST(TweenOwners, DeadOwnerCancelsWithoutCallbacks) {
  TweenScene s;
  Node* other = Node::Create("other");
  int updates = 0;
  bool completed = false;
  const TweenId id =
      Tweens::Value(other, 0, 1, 1).OnUpdate([&](float) { ++updates; }).OnComplete([&] { completed = true; }).id();
  const TweenId call = Tweens::DelayedCall(other, 1.0f, [&] { completed = true; }).id();
  s.h.StepFrame();
  Destroy(other);
  s.h.StepFrame();  // still alive during this frame: one more update
  EXPECT_EQ(updates, 2);
  // Long enough for both the value tween and the delayed call to have completed, had their owner
  // lived.
  s.h.StepFrames(6);
  EXPECT_EQ(updates, 2);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(Tweens::IsRunning(id));
  EXPECT_FALSE(Tweens::IsRunning(call));
}

// OnKill tells of a cancel that skipped the completion, and of nothing else.
TEST(TweenCallbacks, OnKillRunsOnceForACancelWithoutCompletion) {
  struct Case {
    const char* how;
    // Runs after one frame, with 0.75 s of the delay left.
    std::function<void(TweenScene&, TweenId)> end;
    int kills;
    bool completed;
  } cases[] = {
      {"cancelled", [](TweenScene&, TweenId id) { Tweens::Cancel(id); }, 1, false},
      {"cancelled twice",
       [](TweenScene&, TweenId id) {
         Tweens::Cancel(id);
         // The first cancel marked the record as done, so this one finds nothing and the count
         // stays at one.
         Tweens::Cancel(id);
       },
       1, false},
      {"owner's tweens cancelled", [](TweenScene& s, TweenId) { Tweens::CancelAll(s.node); }, 1, false},
      {"cancelled with its completion", [](TweenScene&, TweenId id) { Tweens::Cancel(id, true); }, 0, true},
      {"ran to its end", [](TweenScene& s, TweenId) { s.h.StepFrames(8); }, 0, true},
      {"owner destroyed",
       [](TweenScene& s, TweenId) {
         Destroy(s.node);
         s.h.StepFrames(8);
       },
       0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    TweenScene s;
    int kills = 0;
    bool completed = false;
    const TweenId id = Tweens::DelayedCall(s.node, 1.0f, [&] { completed = true; }).OnKill([&] { ++kills; }).id();
    s.h.StepFrame();
    c.end(s, id);
    s.h.StepFrames(2);
    EXPECT_EQ(kills, c.kills);
    EXPECT_EQ(completed, c.completed);
    EXPECT_FALSE(Tweens::IsRunning(id));
  }
}

TEST(TweenOwners, CancelAllOnANodeReachesItsComponentsTweens) {
  TweenScene s;
  auto* group = s.node->AddComponent<CanvasGroup>();
  auto* label = s.node->AddComponent<Label>();
  Node* bystander = Node::Create("bystander");
  Tweens::Alpha(group, 0, 1);
  Tweens::ColorTo(label, Color::red(), 1);
  Tweens::Scale(s.node, Vector3::zero(), 1);
  const TweenId other = Tweens::Scale(bystander, Vector3::zero(), 1).id();
  EXPECT_TRUE(Tweens::IsTweening(s.node));
  // The alpha and colour tweens belong to components but aim at their node, so the node matches
  // them. Cancelled before their first step, the tweens leave alpha and scale at 1; cancelling
  // does not jump to the end value.
  Tweens::CancelAll(s.node);
  EXPECT_FALSE(Tweens::IsTweening(s.node));
  EXPECT_TRUE(Tweens::IsRunning(other));
  s.h.StepFrames(3);
  EXPECT_EQ(group->alpha(), 1.0f);
  EXPECT_EQ(s.node->localScale(), Vector3::one());
}

TEST(TweenKinds, EachKindReachesItsEndValue) {
  TweenScene s;
  Node* child = Node::Create("child", s.node);
  s.node->SetLocalPosition({10, 0, 0});
  auto* group = s.node->AddComponent<CanvasGroup>();
  group->SetAlpha(0.3f);
  auto* label = s.node->AddComponent<Label>();
  for (int i = 0; i < kEaseCount; ++i) {
    // Put back to one so that each ease has to move the scale; otherwise the check below could
    // pass on the previous result.
    s.node->SetLocalScale(Vector3::one());
    Tweens::Scale(s.node, {2, 3, 4}, 0.5f).SetEase(static_cast<Ease>(i));
    s.h.StepFrames(3);
    // Compared without tolerance, so each ease has to land exactly on the end value.
    EXPECT_EQ(s.node->localScale(), Vector3(2, 3, 4)) << "ease " << i;
  }
  Tweens::MoveLocal(s.node, {1, 1, 1}, 0.5f);
  Tweens::Rotate(s.node, Quaternion::Euler(0, 90, 0), 0.5f);
  Tweens::Move(child, {0, 5, 0}, 0.5f);  // after its parent's, so its world target holds
  float seen = -1;
  Tweens::Alpha(group, 0, 0.5f).OnUpdate([&](float a) {
    if (seen < 0) seen = a;
  });
  Tweens::ColorTo(label, Color(1, 0, 0, 0.5f), 0.5f);
  s.h.StepFrames(3);
  EXPECT_FLOAT_EQ(seen, 0.15f);  // half way from the present alpha after one frame
  EXPECT_EQ(group->alpha(), 0.0f);
  // Needs a tolerance, as the world position depends on a parent that is itself moved, rotated and
  // scaled.
  EXPECT_TRUE(Vector3::Approximately(child->position(), {0, 5, 0}));
  EXPECT_EQ(s.node->localPosition(), Vector3(1, 1, 1));
  EXPECT_TRUE(Quaternion::Approximately(s.node->localRotation(), Quaternion::Euler(0, 90, 0)));
  EXPECT_EQ(label->color(), Color(1, 0, 0, 0.5f));
}

TEST(TweenLoops, RestartAndPingPong) {
  TweenScene s;
  std::vector<float> values;
  bool done = false;
  Tweens::Value(s.node, 0, 1, 0.5f)
      .SetLoops(2, LoopType::PingPong)
      .OnUpdate([&](float v) { values.push_back(v); })
      .OnComplete([&] { done = true; });
  s.h.StepFrames(6);
  // There is no leading 0, as the tween was created between frames. The second play runs back and
  // ends on 0, and the two spare frames add nothing.
  EXPECT_EQ(values, (std::vector<float>{0.5f, 1.0f, 0.5f, 0.0f}));
  EXPECT_TRUE(done);

  int plays = 0;
  const TweenId forever = Tweens::Value(s.node, 0, 1, 0.25f)
                              .SetLoops(-1)
                              .OnUpdate([&](float v) {
                                // The last step of a play reports exactly 1, so this counts plays:
                                // one per frame at 0.25 s each.
                                if (v == 1.0f) ++plays;
                              })
                              .id();
  s.h.StepFrames(10);
  EXPECT_EQ(plays, 10);
  EXPECT_TRUE(Tweens::IsRunning(forever));
}

TEST(TweenCallbacks, CancellingItselfOrStartingMoreFromCallbacks) {
  TweenScene s;
  TweenId self = 0;
  int updates = 0;
  self = Tweens::Value(s.node, 0, 1, 1)
             .OnUpdate([&](float) {
               ++updates;
               // self is assigned when the chain of setters returns, before a frame runs.
               // Cancelling only marks the record, so the function running here is not destroyed
               // under itself.
               Tweens::Cancel(self);
             })
             .id();
  // A zero delay started from a completion runs in the next frame, not in a loop.
  int chain = 0;
  // A named std::function, since the lambda has to refer to itself; captured by reference, it must
  // outlive the frames below.
  std::function<void()> again = [&] {
    ++chain;
    // Added during the pass, so it waits for the next frame: three frames give three calls.
    Tweens::DelayedCall(s.node, 0, again);
  };
  Tweens::DelayedCall(s.node, 0, again);
  s.h.StepFrames(3);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(chain, 3);
}

}  // namespace
}  // namespace engine
