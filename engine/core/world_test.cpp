/*
 * Tests the world's frame loop, clocks, singletons and Reset through a headless harness. Probe
 * components and hooks record a word for each call, and a test steps frames and compares the
 * joined words with the expected sequence, so a missing, extra or misplaced call shows up as a
 * text difference. Several tests step more than one frame on purpose, because the component list
 * is kept between frames and a stale one would only show later.
 */
#include "engine/core/world.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/singleton.h"
#include "engine/testing/headless_harness.h"

namespace engine {
namespace {

// Records its callbacks in the harness, which it does not own and which must outlive it.
class PhaseProbe : public Component {
 public:
  explicit PhaseProbe(HeadlessHarness* h) : h_(h) {}

 protected:
  void Update() override { h_->Record("update"); }
  void LateUpdate() override { h_->Record("late"); }
  void OnDestroy() override { h_->Record("destroy"); }

 private:
  HeadlessHarness* h_;
};

TEST(WorldFrame, PhasesRunInOrder) {
  HeadlessHarness h;
  World& w = h.world();
  // Listed out of order, so that running hooks in the order they were added would fail the test.
  const std::vector<std::pair<FramePhase, std::string>> hooks = {
      {FramePhase::Render, "render"}, {FramePhase::Input, "input"},     {FramePhase::EndOfFrame, "endOfFrame"},
      {FramePhase::Tweens, "tweens"}, {FramePhase::Network, "network"}, {FramePhase::Routines, "routines"},
  };
  for (auto& [phase, name] : hooks) {
    // Plain copies, since a lambda cannot capture structured bindings before C++20.
    std::string n = name;
    FramePhase p = phase;
    // Detach keeps the hook after the temporary subscription is gone; otherwise it would be
    // removed at the end of this statement.
    w.AddHook(phase, [&h, &w, n, p] {
       EXPECT_EQ(w.phase(), p);
       h.Record(n);
     }).Detach();
  }
  Subscription logHandle = Log::OnMessage().Add([&](LogLevel, const std::string& line) {
    if (line == "from worker") h.Record("log");
  });
  // Joined before the frame starts, so the line is already waiting and must appear between input
  // and network.
  std::thread([] { Log::Info("from worker"); }).join();
  Node* n = Node::Create("n");
  n->AddComponent<PhaseProbe>(&h);
  Destroy(n);  // destroyed nodes skip Update: use a second one for the order
  Node::Create("m")->AddComponent<PhaseProbe>(&h);
  h.StepFrame();
  logHandle.Reset();
  // The single update and late come from the probe on m, the destroy at the end from the one on n.
  EXPECT_EQ(h.EventsJoined(), "input log network update routines tweens late endOfFrame render destroy");
}

// Cloneable so that Instantiate can copy it. A copy records the same name as its source, which is
// why the instantiated case expects a and d twice.
class NamedProbe : public Cloneable<NamedProbe> {
 public:
  NamedProbe(HeadlessHarness* h, std::string name) : h_(h), name_(std::move(name)) {}

 protected:
  void Update() override { h_->Record(name_); }

 private:
  HeadlessHarness* h_;
  std::string name_;
};

// Every frame's updates follow the tree as it is at the frame's start, after whatever
// changed it in between: a kept walk of the tree must notice each kind of change.
TEST(WorldFrame, UpdatesFollowTheTreeAfterEachKindOfChange) {
  HeadlessHarness h;
  Node* a = Node::Create("a");
  Node* b = Node::Create("b");
  Node* c = Node::Create("c", a);
  a->AddComponent<NamedProbe>(&h, "a");
  b->AddComponent<NamedProbe>(&h, "b");
  c->AddComponent<NamedProbe>(&h, "c");
  Node* hidden = nullptr;
  // The cases build on each other, each starting from the tree the previous one left, so their
  // order matters. When b2 is added, b is already first and holds c, hence "b b2 c a d": a node's
  // own components, then its children, then the next root.
  struct Case {
    const char* change;
    std::function<void()> apply;
    const char* order;
  } cases[] = {
      {"none", [] {}, "a c b"},
      {"reordered", [&] { b->SetSiblingIndex(0); }, "b a c"},
      {"reparented", [&] { c->SetParent(b); }, "b c a"},
      {"deactivated", [&] { b->SetActive(false); }, "a"},
      {"activated", [&] { b->SetActive(true); }, "b c a"},
      {"component disabled", [&] { c->GetComponent<NamedProbe>()->SetEnabled(false); }, "b a"},
      {"component enabled", [&] { c->GetComponent<NamedProbe>()->SetEnabled(true); }, "b c a"},
      {"node added", [&] { Node::Create("d", a)->AddComponent<NamedProbe>(&h, "d"); }, "b c a d"},
      {"component added", [&] { b->AddComponent<NamedProbe>(&h, "b2"); }, "b b2 c a d"},
      {"component destroyed", [&] { Destroy(b->GetComponent<NamedProbe>()); }, "b2 c a d"},
      {"node destroyed", [&] { Destroy(c); }, "b2 a d"},
      {"instantiated", [&] { hidden = Node::Instantiate(*a, b); }, "b2 a d a d"},
      {"clone destroyed", [&] { Destroy(hidden); }, "b2 a d"},
  };
  // Only the second frame after each change is compared; the first lets pending destruction
  // finish.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.change);
    k.apply();
    h.StepFrame();  // destruction ends the frame it was asked in
    h.ClearEvents();
    h.StepFrame();
    EXPECT_EQ(h.EventsJoined(), k.order);
  }
}

// Lets a test inject a change in the middle of the Update pass and see which later calls of the
// same frame still happen.
class ScriptedProbe : public Component {
 public:
  ScriptedProbe(HeadlessHarness* h, std::string name) : h_(h), name_(std::move(name)) {}
  // Runs once, in the next Update.
  std::function<void()> next;

 protected:
  void Start() override { h_->Record(name_ + ".start"); }
  void Update() override {
    h_->Record(name_);
    // Emptied before the call, so the function runs once and may itself set a new one.
    if (auto fn = std::exchange(next, nullptr)) fn();
  }
  void LateUpdate() override { h_->Record(name_ + ".late"); }

 private:
  HeadlessHarness* h_;
  std::string name_;
};

// Has no Update or LateUpdate, so it leaves the kept list after the frame it starts in.
class StartOnlyProbe : public Component {
 public:
  explicit StartOnlyProbe(HeadlessHarness* h) : h_(h) {}

 protected:
  void Start() override { h_->Record("s.start"); }

 private:
  HeadlessHarness* h_;
};

// What one component's Update does to others shows at once where it must (nothing is
// called on what was destroyed or disabled) and from the next frame on otherwise.
TEST(WorldFrame, ChangesMadeDuringAFrameReachTheNextOne) {
  // Every case gets a fresh world. Moving b first shows the split: the frame of the change still
  // runs "a b", the next one "b a". A destroyed or disabled b is skipped at once, as its flags are
  // checked before each call.
  struct Case {
    const char* change;
    std::function<void(HeadlessHarness&, Node* b)> apply;
    std::vector<std::string> frames;  // from the frame of the change on
  } cases[] = {
      {"b destroyed", [](HeadlessHarness&, Node* b) { Destroy(b); }, {"a a.late", "a a.late"}},
      {"b's component destroyed",
       [](HeadlessHarness&, Node* b) { Destroy(b->GetComponentAt(0)); },
       {"a a.late", "a a.late"}},
      {"b deactivated", [](HeadlessHarness&, Node* b) { b->SetActive(false); }, {"a a.late", "a a.late"}},
      {"b disabled",
       [](HeadlessHarness&, Node* b) { b->GetComponentAt(0)->SetEnabled(false); },
       {"a a.late", "a a.late"}},
      {"b moved first",
       [](HeadlessHarness&, Node* b) { b->SetSiblingIndex(0); },
       {"a b a.late b.late", "b a b.late a.late"}},
      {"c added under b",
       [](HeadlessHarness& h, Node* b) { Node::Create("c", b)->AddComponent<ScriptedProbe>(&h, "c"); },
       {"a b a.late b.late", "c.start a b c a.late b.late c.late"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.change);
    HeadlessHarness h;
    ScriptedProbe* a = Node::Create("a")->AddComponent<ScriptedProbe>(&h, "a");
    Node* b = Node::Create("b");
    b->AddComponent<ScriptedProbe>(&h, "b");
    h.StepFrames(2);  // the second frame runs on the list the first one kept
    // a comes before b in the tree, so the change lands before b's turn in the same pass.
    a->next = [&] { k.apply(h, b); };
    for (const std::string& expected : k.frames) {
      h.ClearEvents();
      h.StepFrame();
      EXPECT_EQ(h.EventsJoined(), expected);
    }
  }
}

// A component with nothing to do each frame still starts once, however the tree changes.
TEST(WorldFrame, AComponentWithoutUpdatesStartsOnce) {
  HeadlessHarness h;
  Node* holder = Node::Create("holder");
  StartOnlyProbe* s = holder->AddComponent<StartOnlyProbe>(&h);
  h.StepFrames(2);
  // The new node forces a fresh walk at a time when s has already left the list.
  Node::Create("other", holder)->AddComponent<ScriptedProbe>(&h, "o");
  s->SetEnabled(false);
  h.StepFrame();
  s->SetEnabled(true);
  // Takes both s and o out of the active hierarchy and back, which enables them again but must not
  // start them again.
  holder->SetActive(false);
  holder->SetActive(true);
  h.StepFrames(2);
  // One s.start from the first two frames, then o starts and runs in three frames.
  EXPECT_EQ(h.EventsJoined(), "s.start o.start o o.late o o.late o o.late");
}

TEST(WorldFrame, HookRemovedWhileItsPhaseRuns) {
  HeadlessHarness h;
  World& w = h.world();
  // Declared before the first hook so that hook can capture it and remove it while the phase is
  // being invoked. The second hook is next in line and must not run even in that frame.
  Subscription second;
  Subscription first = w.AddHook(FramePhase::Network, [&] {
    h.Record("first");
    second.Reset();
  });
  second = w.AddNetworkPump([&] { h.Record("second"); });
  h.StepFrames(2);
  EXPECT_EQ(h.EventsJoined(), "first first");
}

TEST(WorldClock, ScaledAndUnscaledClocks) {
  struct Case {
    float scale;
    float dt;
    int frames;
    double time;
    double unscaled;
    float delta;
  };
  // Scale 0.5 with four frames of 0.25 gives a delta of 0.125, a scaled time of 4 * 0.125 = 0.5
  // and an unscaled time of 1.
  const std::vector<Case> cases = {
      {1.0f, 0.25f, 4, 1.0, 1.0, 0.25f},
      {0.5f, 0.25f, 4, 0.5, 1.0, 0.125f},
      {0.0f, 0.25f, 4, 0.0, 1.0, 0.0f},
      {2.0f, 0.125f, 8, 2.0, 1.0, 0.25f},
      {-1.0f, 0.25f, 2, 0.0, 0.5, 0.0f},                   // a negative scale counts as 0
      {1.0f, 5.0f, 1, 1.0 / 3.0, 1.0 / 3.0, 1.0f / 3.0f},  // stalls are capped
      {1.0f, -1.0f, 3, 0.0, 0.0, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale << " dt " << c.dt);
    HeadlessHarness h(c.dt);
    h.world().SetTimeScale(c.scale);
    h.StepFrames(c.frames);
    EXPECT_NEAR(Time::time(), c.time, 1e-6);
    EXPECT_NEAR(Time::unscaledTime(), c.unscaled, 1e-6);
    EXPECT_NEAR(Time::deltaTime(), c.delta, 1e-6);
    // Frames with a zero delta count too: the negative dt case still reaches 3.
    EXPECT_EQ(Time::frameCount(), c.frames);
  }
}

TEST(WorldClock, HarnessStepsWholeFramesBySeconds) {
  HeadlessHarness h(0.1f);
  EXPECT_EQ(h.StepSeconds(0.3), 3);  // float steps of 0.1 still make three frames
  // Less than one step still runs a whole frame.
  EXPECT_EQ(h.StepSeconds(0.05), 1);
  int frames = 0;
  // Counts calls of the condition, which first holds on the sixth.
  EXPECT_TRUE(h.StepUntil([&] { return ++frames > 5; }));
  EXPECT_FALSE(h.StepUntil([] { return false; }, 3));
}

class Manager : public Singleton<Manager> {
 public:
  // Static, so the counts outlive a world and the test must zero them before use.
  static inline int enables = 0;
  static inline int instanceAwakes = 0;

 protected:
  void OnInstanceAwake() override { ++instanceAwakes; }
  void OnEnable() override { ++enables; }
};

// A duplicate removes only itself and leaves the node, which the test checks by putting two on one
// host.
class SharedNodeManager : public Singleton<SharedNodeManager> {
 protected:
  bool RemoveNodeWhenDuplicate() const override { return false; }
};

TEST(WorldSingleton, FirstInstanceWinsAndCopiesRemoveThemselves) {
  Manager::enables = Manager::instanceAwakes = 0;
  {
    // The inner scope ends this world, so that the second harness below can show that no instance
    // carries over.
    HeadlessHarness h;
    EXPECT_EQ(Manager::Instance(), nullptr);
    Node* first = Node::Create("first");
    Manager* m = first->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), m);
    EXPECT_TRUE(first->persistent());

    Node* second = Node::Create("second");
    Manager* copy = second->AddComponent<Manager>();
    EXPECT_TRUE(copy->isDuplicate());
    EXPECT_TRUE(second->IsDestroying());
    // RefreshComponent returns after an Awake that flagged its component for destruction, so the
    // copy gets no OnEnable.
    EXPECT_EQ(Manager::enables, 1);  // the copy does nothing else
    // The node is only flagged so far; the weak reference shows that the next frame really frees
    // it.
    Weak<Node> ws = second;
    h.StepFrame();
    EXPECT_FALSE(ws);
    EXPECT_EQ(Manager::Instance(), m);
    EXPECT_EQ(Manager::instanceAwakes, 1);

    // The name plays no part when an instance already exists.
    EXPECT_EQ(Manager::GetOrCreate("again"), m);

    Node* host = Node::Create("host");
    host->AddComponent<SharedNodeManager>();
    host->AddComponent<SharedNodeManager>();
    h.StepFrame();
    EXPECT_TRUE(host->activeSelf());
    EXPECT_EQ(host->componentCount(), 1);
  }
  // A new world starts without an instance; GetOrCreate makes one.
  HeadlessHarness h2;
  EXPECT_EQ(Manager::Instance(), nullptr);
  Manager* made = Manager::GetOrCreate("Manager");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->node()->name(), "Manager");
}

TEST(WorldReset, ClearsNodesClocksAndHooks) {
  HeadlessHarness h;
  Node::Create("n")->AddComponent<PhaseProbe>(&h);
  int pumps = 0;
  Subscription pump = h.world().AddNetworkPump([&] { ++pumps; });
  h.world().SetTimeScale(0.5f);
  h.StepFrames(3);
  // Drops the updates of the three frames, leaving only what Reset itself triggers.
  h.ClearEvents();
  h.world().Reset();
  // Recorded without another frame, because Reset destroys nodes at once instead of queueing them.
  EXPECT_EQ(h.EventsJoined(), "destroy");
  EXPECT_TRUE(h.world().roots().empty());
  EXPECT_EQ(Time::frameCount(), 0);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  h.StepFrame();
  // The subscription is still held, yet Reset cleared the hooks, so the extra frame adds nothing
  // to the three calls.
  EXPECT_EQ(pumps, 3);
}

}  // namespace
}  // namespace engine
