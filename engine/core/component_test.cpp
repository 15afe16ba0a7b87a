/*
 * Pins down which lifecycle callbacks run, and in what order, as nodes and components are
 * activated, moved, disabled and destroyed. Probe notes each callback in a shared log, and Scene
 * supplies a small tree in a headless world with that log attached. Most situations are rows of
 * one table: a setup, then steps that each compare the callbacks they caused with an expected
 * string. The separate tests at the end cover what does not fit the table, such as teardown of the
 * world itself.
 */
#include "engine/core/component.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/testing/headless_harness.h"

namespace engine {
namespace {

std::vector<std::string>* g_log = nullptr;

void Note(const std::string& s) {
  // Callbacks also run while a world is torn down, when the log may already be detached; those are
  // dropped.
  if (g_log) g_log->push_back(s);
}

class Probe : public Cloneable<Probe> {
 public:
  explicit Probe(std::string tag = "P") : tag_(std::move(tag)) {}
  std::string tag_;
  // Each hook runs after its callback was noted, so anything it triggers comes later in the log:
  // disabling in Start reads "A.Start A.OnDisable".
  std::function<void(Probe&)> onAwake, onEnable, onStart, onUpdate;

 protected:
  void Awake() override {
    Note(tag_ + ".Awake");
    if (onAwake) onAwake(*this);
  }
  void OnEnable() override {
    Note(tag_ + ".OnEnable");
    if (onEnable) onEnable(*this);
  }
  void Start() override {
    Note(tag_ + ".Start");
    if (onStart) onStart(*this);
  }
  void Update() override {
    Note(tag_ + ".Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Note(tag_ + ".Late"); }
  void OnDisable() override { Note(tag_ + ".OnDisable"); }
  void OnDestroy() override { Note(tag_ + ".OnDestroy"); }
  void OnApplicationPause(bool paused) override { Note(tag_ + (paused ? ".Pause" : ".Resume")); }
};

// The tree is parent with child below it, and other as a second root. The probe pointers are
// filled in by the cases and are not cleared when a probe is destroyed.
struct Scene {
  HeadlessHarness h;
  std::vector<std::string> log;
  Node* parent = nullptr;
  Node* child = nullptr;
  Node* other = nullptr;
  Probe* a = nullptr;  // on parent
  Probe* b = nullptr;  // on child
  Scene() {
    g_log = &log;
    parent = Node::Create("parent");
    child = Node::Create("child", parent);
    other = Node::Create("other");
  }
  // Detaches the log before the members go. The log is destroyed before the harness, whose
  // teardown still calls back into probes.
  ~Scene() { g_log = nullptr; }
  // Joins the notes with single spaces and empties the log, so each call returns only what
  // happened since the last one: "A.Awake" and "A.OnEnable" give "A.Awake A.OnEnable".
  std::string Take() {
    std::string out;
    for (auto& s : log) out += (out.empty() ? "" : " ") + s;
    log.clear();
    return out;
  }
};

struct Step {
  std::function<void(Scene&)> act;
  std::string expected;  // callbacks the step caused, in order
};

struct LifecycleCase {
  std::string name;
  std::function<void(Scene&)> setup;  // its callbacks are not checked
  std::vector<Step> steps;
};

// A named function so that table rows can use a frame as their action.
void Frame(Scene& s) { s.h.StepFrame(); }

TEST(ComponentLifecycle, CallbackOrderAcrossActivationAndReparenting) {
  const std::vector<LifecycleCase> cases = {
      {"added to an active node wakes at once, starts in the first frame",
       [](Scene&) {},
       {{[](Scene& s) { s.a = s.parent->AddComponent<Probe>("A"); }, "A.Awake A.OnEnable"},
        {Frame, "A.Start A.Update A.Late"},
        {Frame, "A.Update A.Late"}}},
      {"added to an inactive node waits for activation",
       [](Scene& s) { s.parent->SetActive(false); },
       {{[](Scene& s) { s.a = s.parent->AddComponent<Probe>("A"); }, ""},
        {Frame, ""},
        {[](Scene& s) { s.parent->SetActive(true); }, "A.Awake A.OnEnable"},
        {Frame, "A.Start A.Update A.Late"}}},
      {"a disabled component wakes but is not enabled or started",
       [](Scene&) {},
       {{[](Scene& s) {
           // The probe is added enabled, so it wakes and is enabled at once. It is turned off
           // before its first frame, which holds Start back until the frame after it is enabled
           // again.
           auto* p = s.parent->AddComponent<Probe>("A");
           s.a = p;
         },
         "A.Awake A.OnEnable"},
        {[](Scene& s) { s.a->SetEnabled(false); }, "A.OnDisable"},
        {Frame, ""},
        {[](Scene& s) { s.a->SetEnabled(true); }, "A.OnEnable"},
        {Frame, "A.Start A.Update A.Late"}}},
      {"Start runs once over enable cycles",
       [](Scene& s) { s.a = s.parent->AddComponent<Probe>("A"); },
       {{Frame, "A.Start A.Update A.Late"},
        {[](Scene& s) { s.parent->SetActive(false); }, "A.OnDisable"},
        {[](Scene& s) { s.parent->SetActive(true); }, "A.OnEnable"},
        {Frame, "A.Update A.Late"}}},
      {"deactivating the parent disables the subtree, reactivating enables it again",
       [](Scene& s) {
         // With a probe on each level the expected string shows that a frame goes phase by phase:
         // both Starts, then both Updates, then both LateUpdates. The child is later turned off
         // while its parent is inactive, which causes no callback, but reactivating the parent
         // then enables A alone.
         s.a = s.parent->AddComponent<Probe>("A");
         s.b = s.child->AddComponent<Probe>("B");
       },
       {{Frame, "A.Start B.Start A.Update B.Update A.Late B.Late"},
        {[](Scene& s) { s.parent->SetActive(false); }, "A.OnDisable B.OnDisable"},
        {Frame, ""},
        {[](Scene& s) { s.child->SetActive(false); }, ""},
        {[](Scene& s) { s.parent->SetActive(true); }, "A.OnEnable"},
        {[](Scene& s) { s.child->SetActive(true); }, "B.OnEnable"}}},
      {"a child of an inactive parent wakes only when the parent is activated",
       [](Scene& s) {
         // The child's own flag stays on; only the inactive parent keeps B from waking.
         s.parent->SetActive(false);
         s.b = s.child->AddComponent<Probe>("B");
       },
       {{Frame, ""}, {[](Scene& s) { s.parent->SetActive(true); }, "B.Awake B.OnEnable"}}},
      {"re-parenting under an inactive node disables, moving back enables without a second Awake",
       [](Scene& s) {
         s.other->SetActive(false);
         // B wakes here, under the active parent, but no frame runs before the move. That is why
         // Start is still due after it comes back, while Awake is not repeated.
         s.b = s.child->AddComponent<Probe>("B");
       },
       {{[](Scene& s) { s.child->SetParent(s.other); }, "B.OnDisable"},
        {Frame, ""},
        {[](Scene& s) { s.child->SetParent(s.parent); }, "B.OnEnable"},
        {Frame, "B.Start B.Update B.Late"}}},
      {"a never-woken node re-parented into the active tree wakes there",
       [](Scene& s) {
         s.other->SetActive(false);
         s.child->SetParent(s.other);
         // Added when the child is already below an inactive node, so Awake is still owed and
         // comes with the move to the root.
         s.b = s.child->AddComponent<Probe>("B");
       },
       {{[](Scene& s) { s.child->SetParent(nullptr); }, "B.Awake B.OnEnable"}}},
      {"destruction waits for the end of the frame and skips later calls",
       [](Scene& s) {
         s.a = s.parent->AddComponent<Probe>("A");
         s.b = s.child->AddComponent<Probe>("B");
         // Runs the first frame in the setup so that Start is out of the way. Destroy then changes
         // nothing at once: the probe can still be found, and the next frame brings only the
         // callbacks of destruction, without Update.
         s.h.StepFrame();
       },
       {{[](Scene& s) { Destroy(s.parent); }, ""},
        {[](Scene& s) { EXPECT_NE(s.parent->GetComponent<Probe>(), nullptr); }, ""},
        {Frame, "A.OnDisable B.OnDisable A.OnDestroy B.OnDestroy"},
        {Frame, ""}}},
      {"destroyed during Update: the rest of the frame runs, then it goes",
       [](Scene& s) {
         s.a = s.parent->AddComponent<Probe>("A");
         s.b = s.other->AddComponent<Probe>("B");
         // Runs again in the second frame, when B is gone. The weak reference then yields null,
         // where s.b would be a dangling pointer. In the first frame B has started, but it gets
         // neither Update nor LateUpdate once it is marked.
         s.a->onUpdate = [&s, wb = Weak<Probe>(s.b)](Probe&) { Destroy(wb.Get()); };
       },
       {{Frame, "A.Start B.Start A.Update A.Late B.OnDisable B.OnDestroy"}, {Frame, "A.Update A.Late"}}},
      {"a component that never woke gets no OnDestroy",
       [](Scene& s) {
         s.parent->SetActive(false);
         // Added to an inactive node, so Awake never runs and there is nothing for OnDisable or
         // OnDestroy to match.
         s.a = s.parent->AddComponent<Probe>("A");
       },
       {{[](Scene& s) { Destroy(s.a); }, ""}, {Frame, ""}}},
      {"destroying a component leaves its node",
       [](Scene& s) {
         s.a = s.parent->AddComponent<Probe>("A");
         // The second probe shows that the node goes on working: it has its whole first frame
         // before A is removed. A was enabled in the setup but never started, so it gets OnDisable
         // and OnDestroy without Start.
         s.parent->AddComponent<Probe>("A2");
       },
       {{[](Scene& s) { Destroy(s.a); }, ""},
        {Frame, "A2.Start A2.Update A2.Late A.OnDisable A.OnDestroy"},
        {[](Scene& s) { EXPECT_EQ(s.parent->componentCount(), 1); }, ""}}},
      {"pause and resume reach enabled components only",
       [](Scene& s) {
         s.a = s.parent->AddComponent<Probe>("A");
         s.b = s.other->AddComponent<Probe>("B");
         // B's OnDisable falls in the setup and is not compared; afterwards B stays silent for
         // both pause and resume.
         s.b->SetEnabled(false);
       },
       {{[](Scene& s) { s.h.world().SetApplicationPaused(true); }, "A.Pause"},
        {[](Scene& s) { s.h.world().SetApplicationPaused(false); }, "A.Resume"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh world for each case, so nothing carries over from one row to the next.
    Scene s;
    c.setup(s);
    // Drops the callbacks of the setup, so the first step is compared only with its own.
    s.log.clear();
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      c.steps[i].act(s);
      EXPECT_EQ(s.Take(), c.steps[i].expected) << "step " << i;
    }
  }
}

TEST(ComponentLifecycle, DeactivatingItselfInAwakeSkipsOnEnable) {
  Scene s;
  auto node = Node::Create("n");
  // The probe's node turns itself off while waking.
  struct SelfOff : Component {
    // Awake runs inside AddComponent, so the node is already inactive when OnEnable would be due.
    void Awake() override {
      Note("Awake");
      node()->SetActive(false);
    }
    void OnEnable() override { Note("OnEnable"); }
  };
  node->AddComponent<SelfOff>();
  EXPECT_EQ(s.Take(), "Awake");
  // Awake has had its one run, so activation brings only the OnEnable that was skipped.
  node->SetActive(true);
  EXPECT_EQ(s.Take(), "OnEnable");
}

TEST(ComponentLifecycle, DisabledInStartGetsNoUpdate) {
  Scene s;
  s.a = s.parent->AddComponent<Probe>("A");
  s.a->onStart = [](Probe& p) { p.SetEnabled(false); };
  s.log.clear();
  // The first frame shows that Update and LateUpdate are skipped right after Start, and the second
  // that they stay off.
  s.h.StepFrames(2);
  EXPECT_EQ(s.Take(), "A.Start A.OnDisable");
}

TEST(ComponentLifecycle, WorldTeardownRunsOnDestroyOfWokenComponents) {
  // Kept outside the harness's block, so it is still there to record the teardown. Scene would not
  // do here, as it detaches its log first.
  std::vector<std::string> log;
  g_log = &log;
  {
    HeadlessHarness h;
    Node::Create("a")->AddComponent<Probe>("A");
    Node* off = Node::Create("b");
    off->SetActive(false);
    // B never wakes, so it must add nothing to the log, not even at teardown.
    off->AddComponent<Probe>("B");
  }
  g_log = nullptr;
  // The four notes are A's Awake, OnEnable, OnDisable and OnDestroy. The assertion stops the test
  // before the indexing below if there are fewer.
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[2], "A.OnDisable");
  EXPECT_EQ(log[3], "A.OnDestroy");
}

}  // namespace
}  // namespace engine
