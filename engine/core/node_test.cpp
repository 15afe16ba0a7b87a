/*
 * Checks that a node tree keeps its structure, transforms, active state, change stamps, copies and
 * component lookups right. Every test builds a HeadlessHarness before it creates nodes, since the
 * world that takes them comes with it, and the tree is gone when the harness goes out of scope. A
 * node created without a parent becomes a root of that world. Holder and Fixed are the components
 * used: Holder counts its wakes and carries references for the clone test, and Fixed stands for a
 * type that cannot be copied.
 */
#include "engine/core/node.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/testing/headless_harness.h"

namespace engine {
namespace {

// Joins the child names with commas, so one string comparison checks both which children are there
// and their order.
std::string ChildNames(const Node& n) {
  std::string out;
  for (int i = 0; i < n.childCount(); ++i) out += (i ? "," : "") + n.GetChild(i)->name();
  return out;
}

// Compares each axis within 1e-4, because rotated and scaled floats seldom land exactly on the
// round numbers the tests expect.
void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(NodeHierarchy, SiblingIndexOrdersChildren) {
  HeadlessHarness h;
  Node* p = Node::Create("p");
  for (const char* n : {"a", "b", "c", "d"}) Node::Create(n, p);
  struct Move {
    std::string node;
    int index;
    std::string expected;
  };
  // The moves build on each other: each row starts from the order the row before it left. The
  // index counts after the node is taken out, so moving a to 2 in a,b,c,d first leaves b,c,d and
  // then gives b,c,a,d. Index 99 clamps to the last place and -4 to the first, and the last row
  // puts a where it already is.
  const std::vector<Move> moves = {
      {"d", 0, "d,a,b,c"}, {"d", 99, "a,b,c,d"}, {"a", 2, "b,c,a,d"}, {"c", -4, "c,b,a,d"}, {"a", 2, "c,b,a,d"},
  };
  for (const auto& m : moves) {
    p->Find(m.node)->SetSiblingIndex(m.index);
    EXPECT_EQ(ChildNames(*p), m.expected) << m.node << " -> " << m.index;
  }
  p->Find("b")->SetAsLastSibling();
  EXPECT_EQ(ChildNames(*p), "c,a,d,b");
  EXPECT_EQ(p->Find("d")->GetSiblingIndex(), 2);
  p->Find("b")->SetAsFirstSibling();
  EXPECT_EQ(ChildNames(*p), "b,c,a,d");
}

// Find follows a path of names one level at a time, so "Button" fails from root because it is a
// grandchild. FindDeep looks at descendants of any depth. The panel is switched off before the
// lookups, so both must ignore the active state.
TEST(NodeHierarchy, FindByPathAndDeep) {
  HeadlessHarness h;
  Node* root = Node::Create("root");
  Node* panel = Node::Create("Panel", root);
  Node* button = Node::Create("Button", panel);
  Node* label = Node::Create("Label", button);
  panel->SetActive(false);
  EXPECT_EQ(root->Find("Panel/Button/Label"), label);
  EXPECT_EQ(root->Find("Button"), nullptr);
  // An empty path gives null, not the node itself.
  EXPECT_EQ(root->Find(""), nullptr);
  EXPECT_EQ(root->FindDeep("Label"), label);  // inactive ones too
  EXPECT_EQ(root->FindDeep("Missing"), nullptr);
  EXPECT_EQ(label->root(), root);
  EXPECT_EQ(root->parent(), nullptr);
  EXPECT_EQ(h.world().FindRoot("root"), root);
}

// A cycle would cut the nodes off from any root and leave upward walks without an end. A refused
// SetParent must therefore change neither node and leave a message in the log, and a node counts
// as part of its own subtree.
TEST(NodeHierarchy, RefusesToBecomeItsOwnDescendant) {
  HeadlessHarness h;
  Node* a = Node::Create("a");
  Node* b = Node::Create("b", a);
  a->SetParent(b);
  EXPECT_EQ(b->parent(), a);
  EXPECT_EQ(a->parent(), nullptr);
  a->SetParent(a);
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_TRUE(h.LogContains("own subtree"));
}

// activeSelf is the node's own switch, while activeInHierarchy also needs every ancestor on.
// Switching b off and on again must bring c back without touching c's own flag.
TEST(NodeHierarchy, ActiveInHierarchyFollowsAncestors) {
  HeadlessHarness h;
  Node* a = Node::Create("a");
  Node* b = Node::Create("b", a);
  Node* c = Node::Create("c", b);
  b->SetActive(false);
  EXPECT_TRUE(a->activeInHierarchy());
  EXPECT_FALSE(c->activeInHierarchy());
  EXPECT_TRUE(c->activeSelf());
  b->SetActive(true);
  EXPECT_TRUE(c->activeInHierarchy());
}

TEST(NodeTransform, WorldValuesComposeThroughParents) {
  HeadlessHarness h;
  Node* p = Node::Create("p");
  p->SetLocalPosition({10, 0, 0});
  p->SetLocalRotation(Quaternion::Euler(0, 90, 0));
  p->SetLocalScale({2, 2, 2});
  Node* c = Node::Create("c", p);
  c->SetLocalPosition({0, 0, 1});
  // Parent turned 90 degrees about y: its forward is world +x; scaled by 2.
  ExpectNear(c->position(), {12, 0, 0});
  ExpectNear(c->lossyScale(), {2, 2, 2});
  ExpectNear(c->forward(), {1, 0, 0});
  ExpectNear(p->InverseTransformPoint(c->position()), {0, 0, 1});

  // The world offset from the parent is (0, 4, 0). A turn about y leaves it alone and the parent's
  // scale of 2 halves it, which gives the local (0, 2, 0).
  c->SetPosition({10, 4, 0});
  ExpectNear(c->localPosition(), {0, 2, 0});
  // An identity world rotation under a turned parent needs a local rotation that undoes the 90
  // degrees, so forward comes back to +z.
  c->SetRotation(Quaternion::identity());
  ExpectNear(c->forward(), {0, 0, 1});
}

TEST(NodeTransform, ReparentKeepsWorldPoseOrLocalValues) {
  HeadlessHarness h;
  Node* p = Node::Create("p");
  p->SetLocalPosition({5, 0, 0});
  p->SetLocalScale({2, 2, 2});
  Node* c = Node::Create("c");
  c->SetLocalPosition({7, 1, 0});
  // By default SetParent keeps the world pose and works out new local values: x is (7 - 5) / 2 =
  // 1, y is 1 / 2 = 0.5, and the scale is 1 / 2 = 0.5.
  c->SetParent(p);
  ExpectNear(c->position(), {7, 1, 0});
  ExpectNear(c->localPosition(), {1, 0.5f, 0});
  ExpectNear(c->localScale(), {0.5f, 0.5f, 0.5f});
  // With false the local values stay and the world pose changes: the old local (1, 0.5, 0) becomes
  // the world position once there is no parent.
  c->SetParent(nullptr, false);
  ExpectNear(c->position(), {1, 0.5f, 0});
}

TEST(NodeTransform, LookAtPointsForwardAtTarget) {
  HeadlessHarness h;
  Node* eye = Node::Create("eye");
  eye->SetLocalPosition({1, 2, 3});
  // From (1, 2, 3) these lie straight ahead, to the side, up and behind at a slant, and exactly
  // behind. The last one is a half turn, where a rotation could also come out upside down; the
  // check on up() rules that out.
  const std::vector<Vector3> targets = {{1, 2, 10}, {5, 2, 3}, {-4, 7, -1}, {1, 2, -3}};
  for (const auto& t : targets) {
    eye->LookAt(t);
    ExpectNear(eye->forward(), (t - eye->position()).normalized());
    EXPECT_GE(eye->up().y, 0.0f);
  }
  eye->LookAt(eye->position());  // no direction: unchanged
  ExpectNear(eye->forward(), (targets.back() - eye->position()).normalized());
}

// A component that refers to a node inside its own template.
class Holder : public Cloneable<Holder> {
 public:
  Weak<Node> target;
  Weak<Node> outside;
  int value = 0;
  int awakes = 0;
  // Remap turns a reference to a node inside the template into its counterpart in the copy, and
  // leaves a reference to any other node as it was. Without this call the copy's target would
  // still point into the template.
  void OnCloned(const CloneMap& map) override {
    target = map.Remap(target);
    outside = map.Remap(outside);
  }

 protected:
  void Awake() override { ++awakes; }
};

// It derives from Component directly, not through Cloneable, so Instantiate has to leave it out
// and log that.
class Fixed : public Component {};  // not cloneable

// A root's change stamp moves for every change below it that a drawer reads, and only then.
TEST(NodeRevision, MovesUpFromEveryChangeADrawerReads) {
  struct Case {
    std::string name;
    bool moves;
    std::function<void(Node& leaf, Node& other)> change;
  };
  // The false rows are writes of the value already held, and a change of local position, which
  // must leave the stamp alone. The last two rows run a frame because Destroy is deferred until
  // the frame ends.
  const std::vector<Case> cases = {
      {"SetActive", true, [](Node& n, Node&) { n.SetActive(false); }},
      {"SetActive same", false, [](Node& n, Node&) { n.SetActive(true); }},
      {"SetLocalScale", true,
       [](Node& n, Node&) {
         n.SetLocalScale({2, 2, 2});
       }},
      {"SetLocalScale same", false, [](Node& n, Node&) { n.SetLocalScale(Vector3::one()); }},
      {"SetLocalPosition", false,
       [](Node& n, Node&) {
         n.SetLocalPosition({1, 2, 3});
       }},
      {"SetSiblingIndex", true, [](Node& n, Node&) { n.SetAsFirstSibling(); }},
      {"SetParent", true, [](Node& n, Node& other) { n.SetParent(&other); }},
      {"Create", true, [](Node& n, Node&) { Node::Create("new", &n); }},
      {"Instantiate", true, [](Node& n, Node& other) { Node::Instantiate(other, &n); }},
      {"AddComponent", true, [](Node& n, Node&) { n.AddComponent<Component>(); }},
      {"Component SetEnabled", true, [](Node& n, Node&) { n.GetComponentAt(0)->SetEnabled(false); }},
      {"Destroy", true,
       [](Node& n, Node&) {
         Destroy(&n);
         World::Current()->Frame(0.02f);
       }},
      {"Destroy component", true,
       [](Node& n, Node&) {
         Destroy(n.GetComponentAt(0));
         World::Current()->Frame(0.02f);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh world for each case keeps the change of one row out of the next.
    HeadlessHarness h;
    Node* root = Node::Create("root");
    Node* mid = Node::Create("mid", root);
    // This sibling sits before leaf, so SetAsFirstSibling really changes the order. With leaf as
    // the only child that row would be a no-op.
    Node::Create("first", mid);
    Node* leaf = Node::Create("leaf", mid);
    // Gives the rows that use GetComponentAt(0) a component to disable or destroy.
    leaf->AddComponent<Holder>();
    Node* other = Node::Create("other");
    // Read after the setup, since creating nodes and adding components moves the stamp too. The
    // root is two levels above the leaf, so a change has to climb through mid to show.
    const std::uint64_t before = root->revision(), otherBefore = other->revision();
    c.change(*leaf, *other);
    EXPECT_EQ(root->revision() != before, c.moves);
    // Only these two changes take the other root as an argument. In the remaining cases a change
    // in one tree must leave the stamp of an unrelated root alone.
    if (c.name != "SetParent" && c.name != "Instantiate") {
      EXPECT_EQ(other->revision(), otherBefore);
    }
  }
}

TEST(NodeClone, InstantiateCopiesTreeComponentsAndRemapsInnerReferences) {
  HeadlessHarness h;
  Node* elsewhere = Node::Create("elsewhere");
  // The template lives under the world's templates node, where components stay asleep however
  // active the node itself is.
  Node* tmpl = Node::Create("Card", h.world().templates());
  tmpl->SetLayer(9);
  tmpl->SetLocalPosition({1, 2, 3});
  Node* icon = Node::Create("Icon", tmpl);
  Node* hidden = Node::Create("Hidden", tmpl);
  hidden->SetActive(false);
  auto* holder = tmpl->AddComponent<Holder>();
  holder->target = icon;
  holder->outside = elsewhere;
  holder->value = 42;
  tmpl->AddComponent<Fixed>();
  hidden->AddComponent<Holder>();
  EXPECT_EQ(holder->awakes, 0);  // templates never wake

  Node* parent = Node::Create("list");
  // The copy goes under an active parent, so its own Holder wakes once, while the one on the
  // inactive Hidden child stays at 0 wakes.
  Node* copy = Node::Instantiate(*tmpl, parent);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->parent(), parent);
  EXPECT_EQ(copy->name(), "Card");
  EXPECT_EQ(copy->layer(), 9);
  EXPECT_EQ(copy->localPosition(), Vector3(1, 2, 3));
  EXPECT_EQ(ChildNames(*copy), "Icon,Hidden");
  EXPECT_FALSE(copy->Find("Hidden")->activeSelf());
  auto* ch = copy->GetComponent<Holder>();
  ASSERT_NE(ch, nullptr);
  EXPECT_NE(ch, holder);
  EXPECT_EQ(ch->value, 42);
  EXPECT_EQ(ch->awakes, 1);
  // The two references part ways here: target moves to the copy's own Icon, while outside still
  // names the node beyond the template.
  EXPECT_EQ(ch->target.Get(), copy->Find("Icon"));
  EXPECT_EQ(ch->outside.Get(), elsewhere);
  EXPECT_EQ(copy->GetComponent<Fixed>(), nullptr);
  EXPECT_TRUE(h.LogContains("cannot be cloned"));
  EXPECT_EQ(copy->Find("Hidden")->GetComponent<Holder>()->awakes, 0);
  EXPECT_EQ(holder->target.Get(), icon);  // the template is untouched
}

TEST(NodeComponents, LookupsOnNodeChildrenAndParents) {
  HeadlessHarness h;
  Node* a = Node::Create("a");
  Node* b = Node::Create("b", a);
  Node* c = Node::Create("c", b);
  auto* hc = c->AddComponent<Holder>();
  auto* ha = a->AddComponent<Holder>();
  // The upward search starts at the node itself, so c finds its own Holder before the one on a.
  // From b, which has none, it climbs to a.
  EXPECT_EQ(c->GetComponentInParent<Holder>(), hc);
  EXPECT_EQ(b->GetComponentInParent<Holder>(), ha);
  EXPECT_EQ(b->GetComponentInChildren<Holder>(), hc);
  // Switching b off hides c as well, so searches below b come back empty unless inactive nodes are
  // asked for. Counted from a, that leaves 1 with the default, a's own Holder, and 2 with true.
  b->SetActive(false);
  EXPECT_EQ(b->GetComponentInChildren<Holder>(), nullptr);
  EXPECT_EQ(b->GetComponentInChildren<Holder>(true), hc);
  EXPECT_EQ(a->GetComponentsInChildren<Holder>().size(), 1u);
  EXPECT_EQ(a->GetComponentsInChildren<Holder>(true).size(), 2u);
  EXPECT_EQ(hc->GetComponent<Holder>(), hc);
  EXPECT_EQ(hc->name(), "c");
}

}  // namespace
}  // namespace engine
