/*
 * Feeds JSON texts to ContentTemplate and checks what reading refuses and what an instance looks
 * like once built. The fixture supplies a world through the harness, registers the test components
 * and reads texts with an empty resolver. The tests for template references and for the "rect"
 * shorthand go beyond it: one brings its own resolver, the other registers a component type for as
 * long as it needs it.
 */
#include "engine/content/content_template.h"

#include <gtest/gtest.h>

#include "engine/testing/content_test_components.h"
#include "engine/testing/headless_harness.h"
#include "engine/testing/log_capture.h"

namespace engine {
namespace {

using content_test::Mode;
using content_test::TestMarker;
using content_test::TestSettings;

class ContentTemplateTest : public ::testing::Test {
 protected:
  void SetUp() override { content_test::RegisterTestComponents(); }

  // The fixed address matters: the bad cases look for "Test/Template" in each error.
  std::shared_ptr<const ContentTemplate> Read(const std::string& text, std::string& error) {
    return ContentTemplate::FromText("Test/Template", text, noResolve_, error);
  }

  HeadlessHarness harness_;
  // Left empty, which the builder treats as no resolver, so a template reference in a text given
  // to Read fails as "is not available".
  ContentTemplate::Resolver noResolve_;
};

// The root's "icon" and "marker" name nodes further down the document, so this covers deferred
// references as well as plain values. "Frame/Icon" must give the node itself, while "Frame" must
// give the TestMarker on that node.
TEST_F(ContentTemplateTest, BuildsTheTreeWithFieldsBoundByName) {
  std::string error;
  auto t = Read(R"({
    "name": "Box", "layer": 5, "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
    "components": [ { "type": "TestSettings", "count": 7, "speed": 2.5, "title": "Hello", "flag": true,
                      "offset": [0, 1, 0], "tint": [1, 0, 0, 0.5], "tags": ["a", "b"], "mode": "FAST",
                      "icon": "Frame/Icon", "marker": "Frame" } ],
    "children": [ { "name": "Frame", "components": [ { "type": "TestMarker" } ],
                    "children": [ { "name": "Icon", "active": false } ] } ] })",
                error);
  ASSERT_TRUE(t) << error;
  Node* parent = Node::Create("Parent");
  Node* box = t->Instantiate(parent);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->name(), "Box");
  EXPECT_EQ(box->parent(), parent);
  EXPECT_EQ(box->layer(), 5);
  EXPECT_EQ(box->localPosition(), Vector3(1, 2, 3));
  EXPECT_NEAR(box->localEulerAngles().y, 90, 1e-3);
  EXPECT_EQ(box->localScale(), Vector3(2, 2, 2));
  auto* s = box->GetComponent<TestSettings>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->count, 7);
  EXPECT_FLOAT_EQ(s->speed, 2.5f);
  EXPECT_EQ(s->title, "Hello");
  EXPECT_TRUE(s->flag);
  EXPECT_EQ(s->offset, Vector3(0, 1, 0));
  EXPECT_EQ(s->tint, Color(1, 0, 0, 0.5f));
  EXPECT_EQ(s->tags, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(s->mode, Mode::FAST);
  Node* icon = box->Find("Frame/Icon");
  ASSERT_NE(icon, nullptr);
  EXPECT_FALSE(icon->activeSelf());
  EXPECT_EQ(s->icon.Get(), icon);
  EXPECT_EQ(s->marker, box->Find("Frame")->GetComponent<TestMarker>());
  // The tree woke only once whole.
  EXPECT_TRUE(s->awoke);
  EXPECT_TRUE(s->iconSetAtAwake);
  EXPECT_TRUE(s->markerSetAtAwake);
}

// Both instances come from one template, so a reference resolved against the other tree would show
// up as the wrong "I".
TEST_F(ContentTemplateTest, EachInstanceIsANewTreeWithItsOwnReferences) {
  std::string error;
  auto t = Read(R"({ "name": "W", "components": [ { "type": "TestSettings", "icon": "I" } ],
                     "children": [ { "name": "I" } ] })",
                error);
  ASSERT_TRUE(t) << error;
  Node* a = t->Instantiate();
  Node* b = t->Instantiate();
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->GetComponent<TestSettings>()->icon.Get(), a->Find("I"));
  EXPECT_EQ(b->GetComponent<TestSettings>()->icon.Get(), b->Find("I"));
}

struct BadCase {
  const char* text;
  const char* message;  // part of the error
};

// Nothing is instantiated here: the check pass alone must refuse each text, apart from the last,
// which stops at the parser. The "layer" case expects node "A" in the message because Visit sets
// the place anew for each child.
TEST_F(ContentTemplateTest, BadTemplatesFailLoudlyWhenRead) {
  const BadCase cases[] = {
      {R"({ "components": [ { "type": "TestSettings", "cuont": 3 } ] })",
       "component TestSettings, field cuont: no such field"},
      {R"({ "components": [ { "type": "NoSuchType" } ] })", "component NoSuchType: unknown component type"},
      {R"({ "components": [ { "type": "TestSettings", "count": "seven" } ] })", "field count: expected a whole number"},
      {R"({ "components": [ { "type": "TestSettings", "count": 1.5 } ] })", "field count: expected a whole number"},
      {R"({ "components": [ { "type": "TestSettings", "flag": 1 } ] })", "field flag: expected true or false"},
      {R"({ "components": [ { "type": "TestSettings", "mode": "FASTER" } ] })", "field mode: unknown value \"FASTER\""},
      {R"({ "components": [ { "type": "TestSettings", "offset": [1, 2] } ] })",
       "field offset: expected an array of 3 numbers"},
      {R"({ "components": [ { "type": "TestSettings", "icon": "Nowhere" } ] })",
       "field icon: no node at path \"Nowhere\""},
      {R"({ "components": [ { "type": "TestSettings", "child": "Other/Template" } ] })",
       "template \"Other/Template\" is not available"},
      {R"({ "components": [ { "speed": 1 } ] })", "a component needs a \"type\" text"},
      {R"({ "chidren": [] })", "unknown key \"chidren\""},
      {R"({ "children": [ { "name": "A", "layer": "x" } ] })", "node \"A\": expected a whole number"},
      {R"({ "rect": { "width": 3 } })", "\"rect\" needs the component type RectTransform"},
      {R"([1, 2])", "a node must be an object"},
      {R"({ "name": )", "not valid JSON"},
  };
  for (const auto& c : cases) {
    // A fresh capture for each case keeps a message logged by an earlier one from satisfying this
    // one.
    LogCapture log;
    std::string error;
    auto t = Read(c.text, error);
    EXPECT_FALSE(t) << c.text;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.text << "\n  gave: " << error;
    EXPECT_NE(error.find("Test/Template"), std::string::npos) << error;
    EXPECT_TRUE(log.Contains(c.message)) << c.text;
  }
}

// Reading passes because DeferNode only looks for "C" in the document. The failure comes from
// ResolveDeferred, which restores the saved place, so the error still names the field "marker".
TEST_F(ContentTemplateTest, AMissingReferencedComponentFailsTheInstanceAndLeavesNothingBehind) {
  std::string error;
  // The marker path exists but carries no TestMarker: only building can tell.
  auto t = Read(R"({ "name": "R", "components": [ { "type": "TestSettings", "marker": "C" } ],
                     "children": [ { "name": "C" } ] })",
                error);
  ASSERT_TRUE(t) << error;
  LogCapture log;
  const auto rootsBefore = harness_.world().roots().size();
  EXPECT_EQ(t->Instantiate(nullptr, &error), nullptr);
  EXPECT_NE(error.find("field marker: no such component on \"C\""), std::string::npos) << error;
  EXPECT_TRUE(log.Contains("no such component"));
  EXPECT_EQ(harness_.world().roots().size(), rootsBefore);
  // The frame step comes before the look at the holder, so a destruction put off until the frame
  // runs has been carried out by then.
  harness_.StepFrame();
  EXPECT_EQ(harness_.world().templates()->childCount(), 0);
}

TEST_F(ContentTemplateTest, TemplateReferencesResolveThroughTheResolver) {
  std::string error;
  auto box = Read(R"({ "name": "Inner" })", error);
  ASSERT_TRUE(box);
  int asked = 0;
  // Knows a single address and counts the calls. The failing branch returns a typed empty pointer
  // because a lambda without a stated return type needs the same type from every return.
  ContentTemplate::Resolver resolve = [&](std::string_view address, std::string& err) {
    ++asked;
    if (address == "Widgets/Inner") return box;
    err = "unknown";
    return std::shared_ptr<const ContentTemplate>();
  };
  // Two components name the same template, one on the root and one on "X". The second finds it
  // among the dependencies, so asked stays at 1.
  auto outer = ContentTemplate::FromText("Widgets/Outer",
                                         R"({ "components": [ { "type": "TestSettings", "child": "Widgets/Inner" } ],
           "children": [ { "name": "X", "components": [ { "type": "TestSettings", "child": "Widgets/Inner" } ] } ] })",
                                         resolve, error);
  ASSERT_TRUE(outer) << error;
  EXPECT_EQ(asked, 1);  // asked once, kept as a dependency
  Node* n = outer->Instantiate();
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->name(), "Outer");  // the root takes the address's last part without a name
  auto* s = n->GetComponent<TestSettings>();
  ASSERT_TRUE(s->child);
  Node* inner = s->child.Instantiate(n);
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->name(), "Inner");
  EXPECT_EQ(inner->parent(), n);
}

// Plays the rect component: the builder finds it by the name it is registered under, not by its
// class name.
class FakeRect : public Component {
 public:
  Vector2 size;
};

TEST_F(ContentTemplateTest, RectShorthandBindsTheRectComponent) {
  ComponentRegistry::Instance()
      .Register<FakeRect>(std::string(ContentTemplate::kRectComponentType))
      .Field("size", &FakeRect::size);
  std::string error;
  auto t = Read(R"({ "rect": { "size": [10, 20] } })", error);
  // Unregistered before the assert, which would leave the test at once on failure. The registry is
  // shared between tests, and the bad cases expect "rect" to find no such type.
  ComponentRegistry::Instance().Unregister(ContentTemplate::kRectComponentType);
  ASSERT_TRUE(t) << error;
  // The registration is needed again to build.
  ComponentRegistry::Instance()
      .Register<FakeRect>(std::string(ContentTemplate::kRectComponentType))
      .Field("size", &FakeRect::size);
  Node* n = t->Instantiate();
  // Removed again before the next assert can leave the test.
  ComponentRegistry::Instance().Unregister(ContentTemplate::kRectComponentType);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->GetComponent<FakeRect>()->size, Vector2(10, 20));
}

}  // namespace
}  // namespace engine
