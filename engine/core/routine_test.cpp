/*
 * Checks in which frame and phase a waiting coroutine resumes, and what ends a routine before its
 * own end. The routines write to the log of a shared Ctx, where an entry carries the frame number
 * and phase, and the tests compare the joined log with one expected string. The wait and stop
 * tests are tables: each row gets a fresh Ctx, starts its routine, steps 0.25 s frames and
 * compares. A routine holds a plain pointer to its Ctx, so the Ctx has to outlive it. The last
 * test covers AsyncOp without a world.
 */
#include "engine/core/routine.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/async_op.h"
#include "engine/core/node.h"
#include "engine/testing/headless_harness.h"

namespace engine {
namespace {

// Supplies the phase names in the expected strings; LateUpdate is shortened to "Late".
const char* PhaseName(FramePhase p) {
  switch (p) {
    case FramePhase::Idle: return "Idle";
    case FramePhase::Input: return "Input";
    case FramePhase::Network: return "Network";
    case FramePhase::Update: return "Update";
    case FramePhase::Routines: return "Routines";
    case FramePhase::Tweens: return "Tweens";
    case FramePhase::LateUpdate: return "Late";
    case FramePhase::EndOfFrame: return "EndOfFrame";
    case FramePhase::Render: return "Render";
    case FramePhase::Destroy: return "Destroy";
  }
  return "?";
}

struct Ctx;

// Starts its routine in its first Update (frame 1).
class Host : public Component {
 public:
  std::function<void(Host&)> onFirstUpdate;
  std::function<void(Host&)> onUpdate;

 protected:
  void Update() override {
    // The exchange empties the member before the call, so the function runs in one Update only.
    if (onFirstUpdate) std::exchange(onFirstUpdate, nullptr)(*this);
    if (onUpdate) onUpdate(*this);
  }
};

// Members initialise in this order and are destroyed in reverse: host is added through node, and
// marks is gone before the harness h is torn down.
struct Ctx {
  HeadlessHarness h{0.25f};
  Node* node = Node::Create("host");
  Host* host = node->AddComponent<Host>();
  bool flag = false;
  AsyncOp<int> op;
  RoutineRef other;
  std::vector<std::string> marks;
  void Mark(const std::string& what) {
    // Gives entries such as "resumed@3:Routines"; between frames the phase reads Idle, as in
    // "gone@0:Idle".
    marks.push_back(what + "@" + std::to_string(h.world().frameCount()) + ":" + PhaseName(h.world().phase()));
  }
  std::string Marks() const {
    std::string out;
    for (auto& m : marks) out += (out.empty() ? "" : " ") + m;
    return out;
  }
};

// Records when it ends, also when its frame is destroyed early.
struct EndGuard {
  Ctx* c;
  ~EndGuard() { c->Mark("gone"); }
};

Routine WaitNextFrame(Ctx* c) {
  co_await NextFrame();
  c->Mark("resumed");
}
Routine WaitSeconds(Ctx* c) {
  co_await Seconds(0.5);
  c->Mark("resumed");
}
Routine WaitZeroSeconds(Ctx* c) {
  co_await Seconds(0);
  c->Mark("resumed");
}
Routine WaitRealSeconds(Ctx* c) {
  co_await RealSeconds(0.5);
  c->Mark("resumed");
}
Routine WaitEndOfFrame(Ctx* c) {
  co_await EndOfFrame();
  c->Mark("resumed");
  // Already in the EndOfFrame phase here, so this wait lasts until that phase of the next frame.
  co_await EndOfFrame();
  c->Mark("again");
}
Routine WaitUntilFlag(Ctx* c) {
  co_await Until([c] { return c->flag; });
  c->Mark("resumed");
}
Routine WaitUntilTrue(Ctx* c) {
  co_await Until([] { return true; });
  c->Mark("resumed");
}
Routine WaitAsync(Ctx* c) {
  int v = co_await c->op;
  c->Mark("resumed" + std::to_string(v));
}
Routine Inner(Ctx* c) {
  // Comes before the first wait, so its mark shows that awaiting a routine starts it at once, in
  // the phase of the routine that awaits it.
  c->Mark("inner");
  co_await NextFrame();
  c->Mark("innerDone");
}
Routine WaitNested(Ctx* c) {
  co_await Inner(c);
  c->Mark("resumed");
}
Routine WaitOther(Ctx* c) {
  c->other = c->host->StartRoutine(WaitSeconds(c));
  co_await c->other;
  c->Mark("after");
}

struct WaitCase {
  std::string name;
  float timeScale;
  Routine (*body)(Ctx*);
  std::function<void(Ctx&)> perFrame;  // runs before each frame
  std::string expected;
};

TEST(RoutineWaits, EachWaitResumesOnItsFrame) {
  // The routine starts in the Update of frame 1, so 0.5 s of 0.25 s frames is reached in frame 3.
  // At half speed a frame adds 0.125 s, which takes four frames and ends in frame 5, while real
  // seconds ignore the scale. For "until", the flag is set after frame 3 and seen in frame 4.
  const std::vector<WaitCase> cases = {
      {"next frame", 1, WaitNextFrame, nullptr, "resumed@2:Routines"},
      {"next frame, time stopped", 0, WaitNextFrame, nullptr, "resumed@2:Routines"},
      {"seconds", 1, WaitSeconds, nullptr, "resumed@3:Routines"},
      {"seconds at half speed", 0.5f, WaitSeconds, nullptr, "resumed@5:Routines"},
      {"seconds with time stopped never resume", 0, WaitSeconds, nullptr, ""},
      {"zero seconds still wait a frame", 1, WaitZeroSeconds, nullptr, "resumed@2:Routines"},
      {"real seconds", 1, WaitRealSeconds, nullptr, "resumed@3:Routines"},
      {"real seconds at half speed", 0.5f, WaitRealSeconds, nullptr, "resumed@3:Routines"},
      {"real seconds with time stopped", 0, WaitRealSeconds, nullptr, "resumed@3:Routines"},
      {"end of frame, then the next one", 1, WaitEndOfFrame, nullptr, "resumed@1:EndOfFrame again@2:EndOfFrame"},
      {"until", 1, WaitUntilFlag, [](Ctx& c) { c.flag = c.h.world().frameCount() == 3; }, "resumed@4:Routines"},
      {"until already true does not wait", 1, WaitUntilTrue, nullptr, "resumed@1:Update"},
      {"async completed by a pump", 0, WaitAsync,
       [](Ctx& c) {
         // Added between frames 2 and 3, the pump runs in the Network phase of frame 3 and so
         // completes the op before that frame's Routines phase. The lambda's copy of op shares its
         // state with c.op. Later completions of the same op change nothing.
         if (c.h.world().frameCount() == 2)
           c.h.world().AddNetworkPump([op = c.op]() mutable { op.Complete(7); }).Detach();
       },
       "resumed7@3:Routines"},
      {"async already complete does not wait", 1, WaitAsync, [](Ctx& c) { c.op.Complete(3); }, "resumed3@1:Update"},
      {"nested routine", 1, WaitNested, nullptr, "inner@1:Update innerDone@2:Routines resumed@2:Routines"},
      {"another started routine", 1, WaitOther, nullptr, "resumed@3:Routines after@3:Routines"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Ctx ctx;
    ctx.h.world().SetTimeScale(c.timeScale);
    ctx.host->onFirstUpdate = [&](Host& host) { host.StartRoutine(c.body(&ctx)); };
    // Twelve frames go well past the last expected mark, in frame 5, so an extra or late resume
    // would show in the log.
    for (int i = 0; i < 12; ++i) {
      if (c.perFrame) c.perFrame(ctx);
      ctx.h.StepFrame();
    }
    EXPECT_EQ(ctx.Marks(), c.expected);
  }
}

Routine Forever(Ctx* c) {
  EndGuard g{c};
  for (;;) {
    co_await NextFrame();
    c->Mark("tick");
  }
}

struct StopCase {
  std::string name;
  std::function<void(Ctx&)> stop;  // done between frames 1 and 2
  std::string expected;
};

TEST(RoutineOwnership, StopsWithItsOwner) {
  // Deactivation and StopAllRoutines end the routine on the spot, between frames, hence
  // "gone@1:Idle". Destroy leaves it in place until the Routines phase of frame 2, which ends it
  // instead of resuming it, so there is no second tick.
  const std::vector<StopCase> cases = {
      {"node deactivated", [](Ctx& c) { c.node->SetActive(false); }, "tick@1:Routines gone@1:Idle"},
      {"parent deactivated",
       [](Ctx& c) {
         Node* p = Node::Create("p");
         c.node->SetParent(p);
         p->SetActive(false);
       },
       "tick@1:Routines gone@1:Idle"},
      {"owner destroyed: not resumed again", [](Ctx& c) { Destroy(c.host); }, "tick@1:Routines gone@2:Routines"},
      {"node destroyed", [](Ctx& c) { Destroy(c.node); }, "tick@1:Routines gone@2:Routines"},
      {"StopAllRoutines", [](Ctx& c) { c.host->StopAllRoutines(); }, "tick@1:Routines gone@1:Idle"},
      {"component only disabled keeps running", [](Ctx& c) { c.host->SetEnabled(false); },
       "tick@1:Routines tick@2:Routines tick@3:Routines"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto ctx = std::make_unique<Ctx>();
    RoutineRef ref = ctx->host->StartRoutine(Forever(ctx.get()));
    EXPECT_TRUE(ref.IsRunning());
    ctx->h.StepFrame();
    c.stop(*ctx);
    ctx->h.StepFrames(2);
    EXPECT_EQ(ctx->Marks(), c.expected);
    ctx->marks.clear();
    // Done while ctx is alive, because ending the disabled case's routine runs its EndGuard, which
    // writes to marks.
    ctx->h.world().Reset();  // whatever still runs goes with the world
  }
}

Routine StopsItself(Ctx* c) {
  EndGuard g{c};
  // A coroutine frame cannot be destroyed while it executes, so the stop takes effect at the next
  // co_await. The reference already reads as not running when StartRoutine returns.
  c->host->StopAllRoutines();
  c->Mark("after stop");  // runs on to its next wait
  co_await NextFrame();
  c->Mark("never");
}

Routine Throws(Ctx* c) {
  // Waits first so that the exception is thrown when the routine is resumed, not inside
  // StartRoutine.
  co_await NextFrame();
  c->Mark("throwing");
  throw std::runtime_error("boom");
}

TEST(RoutineOwnership, StopFromInsideEndsAtTheNextWait) {
  Ctx ctx;
  RoutineRef ref = ctx.host->StartRoutine(StopsItself(&ctx));
  EXPECT_FALSE(ref.IsRunning());
  ctx.h.StepFrames(2);
  EXPECT_EQ(ctx.Marks(), "after stop@0:Idle gone@0:Idle");
}

TEST(RoutineOwnership, CannotStartOnAnInactiveNodeAndFailuresAreLogged) {
  Ctx ctx;
  ctx.node->SetActive(false);
  RoutineRef ref = ctx.host->StartRoutine(Forever(&ctx));
  EXPECT_FALSE(ref);
  EXPECT_EQ(ctx.Marks(), "");  // dropped before its body ran
  EXPECT_TRUE(ctx.h.LogContains("not active"));

  ctx.marks.clear();
  ctx.node->SetActive(true);
  ref = ctx.host->StartRoutine(Throws(&ctx));
  ctx.h.StepFrames(2);
  EXPECT_FALSE(ref.IsRunning());
  EXPECT_EQ(ctx.Marks(), "throwing@1:Routines");
  EXPECT_TRUE(ctx.h.LogContains("Routine failed: boom"));
}

TEST(RoutineOwnership, StopRoutineByReferenceLeavesOthers) {
  Ctx ctx;
  RoutineRef a = ctx.host->StartRoutine(Forever(&ctx));
  RoutineRef b = ctx.host->StartRoutine(WaitSeconds(&ctx));
  ctx.host->StopRoutine(a);
  EXPECT_FALSE(a.IsRunning());
  EXPECT_TRUE(b.IsRunning());
  ctx.h.StepFrames(3);
  // Started before frame 1, b counts that frame's 0.25 s too and resumes in frame 2, not in frame
  // 3 as after a start in Update.
  EXPECT_EQ(ctx.Marks(), "gone@0:Idle resumed@2:Routines");
  EXPECT_EQ(RoutineScheduler::Of(ctx.h.world()).runningCount(), 0u);
}

TEST(AsyncOpTest, FirstCompletionWinsAndCallbacksRunOnce) {
  AsyncOp<std::string> op;
  std::vector<std::string> seen;
  op.OnCompleted([&](const std::string& v) { seen.push_back("early " + v); });
  op.SetProgress(0.5f);
  EXPECT_FALSE(op.IsDone());
  EXPECT_EQ(op.progress(), 0.5f);
  AsyncOp<std::string> copy = op;
  // Copies share one state: this also completes op, the later "b" is ignored, and a callback added
  // afterwards runs at once with "a".
  copy.Complete("a");
  op.Complete("b");
  op.OnCompleted([&](const std::string& v) { seen.push_back("late " + v); });
  EXPECT_TRUE(op.IsDone());
  EXPECT_EQ(op.Result(), "a");
  EXPECT_EQ(op.progress(), 1.0f);
  EXPECT_EQ(seen, (std::vector<std::string>{"early a", "late a"}));
  EXPECT_EQ(AsyncOp<int>::Completed(4).Result(), 4);
}

}  // namespace
}  // namespace engine
