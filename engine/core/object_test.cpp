/*
 * Checks that weak handles follow the life of their object: readable until the end of the frame in
 * which Destroy was called, null from then on. The tests also cover a reused slot, handles that
 * never had an object, and the teardown of a whole world.
 */
#include "engine/core/object.h"

#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "engine/testing/headless_harness.h"

namespace engine {
namespace {

class Thing : public Component {
 public:
  int hits = 0;
};

TEST(WeakHandle, DiesAtTheEndOfTheFrameOfDestroy) {
  HeadlessHarness h;
  Node* n = Node::Create("n");
  Weak<Node> wn = n;
  Weak<Thing> wt = n->AddComponent<Thing>();
  // Converting between handle types goes through the live pointer, so this has to happen before
  // the object dies.
  Weak<Object> asObject = wt;
  Destroy(n);
  EXPECT_EQ(wn.Get(), n);  // still there for the rest of the frame
  EXPECT_TRUE(wn->IsDestroying());
  h.StepFrame();
  EXPECT_EQ(wn.Get(), nullptr);
  EXPECT_EQ(wt.Get(), nullptr);
  EXPECT_FALSE(asObject);
  // Called by name so that the null can be compared without being dereferenced.
  EXPECT_EQ(wt.operator->(), nullptr);
  int called = 0;
  IfAlive(wt, [&](Thing&) { ++called; });
  EXPECT_EQ(called, 0);
}

TEST(WeakHandle, ReusedSlotDoesNotReviveOldHandle) {
  HeadlessHarness h;
  Node* first = Node::Create("first");
  Weak<Node> old = first;
  const ObjectId oldId = first->id();
  Destroy(first);
  h.StepFrame();
  // New objects take the freed slot with a new generation.
  Node* second = Node::Create("second");
  Weak<Node> fresh = second;
  EXPECT_EQ(old.Get(), nullptr);
  EXPECT_EQ(fresh.Get(), second);
  // Which object takes the freed slot is up to the registry, so the generations are compared only
  // when the index really was reused.
  if (second->id().index == oldId.index) {
    EXPECT_NE(second->id().generation, oldId.generation);
  }
}

TEST(WeakHandle, NullAndDefaultAreDead) {
  Weak<Node> none;
  Weak<Node> null = nullptr;
  EXPECT_FALSE(none);
  EXPECT_FALSE(null);
  EXPECT_TRUE(none == null);
  EXPECT_EQ(Object::Find(ObjectId{}), nullptr);
  // An index beyond the table must be turned down before any slot is read.
  EXPECT_EQ(Object::Find(ObjectId{999999, 1}), nullptr);
  Destroy(nullptr);  // no-op
}

TEST(WeakHandle, WorldTeardownKillsEveryHandle) {
  Weak<Node> wn;
  Weak<Thing> wt;
  // Counted before the harness exists, so the final comparison also covers the objects the harness
  // itself brings in.
  const std::size_t before = Object::LiveCount();
  {
    HeadlessHarness h;
    Node* n = Node::Create("n");
    Node::Create("child", n)->AddComponent<Thing>();
    wn = n;
    wt = n->AddComponent<Thing>();
    EXPECT_TRUE(wn && wt);
  }
  EXPECT_FALSE(wn);
  EXPECT_FALSE(wt);
  EXPECT_EQ(Object::LiveCount(), before);
}

}  // namespace
}  // namespace engine
