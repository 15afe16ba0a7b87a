/*
 * Checks PointerRouter's rectangles, its choice of the node that takes a click and the reasons it
 * gives for refusals, and that UI components can be created from a JSON template. The click tests
 * build buttons through MakeButton, step a frame, click by node or name and compare both the
 * ClickResult and a counter raised in onClick, so a refusal that still ran the handler would show.
 * The refusal test changes one condition at a time and puts it back before the next.
 */
#include "engine/ui/pointer_router.h"

#include <gtest/gtest.h>

#include "engine/content/content_template.h"
#include "engine/testing/headless_harness.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_registration.h"

namespace engine {
namespace {

struct Widget {
  Node* node;
  Button* button;
};

// The Image is what the hit test finds; the Button only handles the click, so without a graphic
// the pointer would pass through.
Widget MakeButton(const std::string& name, Node* parent, Vector2 size, Vector2 pos = {0, 0}) {
  Node* n = Canvas::CreateRectNode(name, parent, size);
  n->GetComponent<RectTransform>()->anchoredPosition = pos;
  n->AddComponent<Image>();
  return {n, n->AddComponent<Button>()};
}

// Takes the pointer over its whole parent but has no click handler, so a click aimed at something
// beneath it is reported as blocked.
Node* FullScreenCatcher(const std::string& name, Node* parent) {
  Node* n = Canvas::CreateRectNode(name, parent);
  n->GetComponent<RectTransform>()->Stretch();
  Image* img = n->AddComponent<Image>();
  img->SetColor({0, 0, 0, 0});  // invisible, still catches
  return n;
}

TEST(PointerRouter, RectFollowsAnchorsAndPivot) {
  HeadlessHarness h;
  Node* canvas = Canvas::CreateRoot("Canvas", {1000, 2000});
  Node* child = Canvas::CreateRectNode("Child", canvas, {100, 50});
  auto* r = child->GetComponent<RectTransform>();
  // Anchors and pivot share the top right corner, so the position is an offset of the rectangle's
  // own top right corner: max is (1000 - 10, 2000 - 20), and min lies the 100 x 50 size below
  // that.
  r->anchorMin = r->anchorMax = {1, 1};
  r->pivot = {1, 1};
  r->anchoredPosition = {-10, -20};
  // The rectangle is computed from the current fields at the call, so no frame has to be stepped
  // first.
  UiRect rect = PointerRouter::ScreenRect(*child);
  EXPECT_FLOAT_EQ(rect.max.x, 990);
  EXPECT_FLOAT_EQ(rect.max.y, 1980);
  EXPECT_FLOAT_EQ(rect.min.x, 890);
  EXPECT_FLOAT_EQ(rect.min.y, 1930);

  Node* stretched = Canvas::CreateRectNode("Stretched", child);
  stretched->GetComponent<RectTransform>()->Stretch();
  UiRect s = PointerRouter::ScreenRect(*stretched);
  EXPECT_EQ(s.min, rect.min);
  EXPECT_EQ(s.max, rect.max);
}

TEST(PointerRouter, ClickReachesButtonByName) {
  HeadlessHarness h;
  Node* canvas = Canvas::CreateRoot("Page Canvas");
  Widget w = MakeButton("Play", canvas, {200, 80});
  int clicks = 0;
  w.button->onClick = [&] { ++clicks; };
  h.StepFrame();
  ClickResult r = PointerRouter::Click("Play");
  EXPECT_TRUE(r.clicked) << r.reason;
  EXPECT_EQ(r.target, w.node);
  EXPECT_EQ(clicks, 1);
}

TEST(PointerRouter, ClickOnChildGraphicBubblesToButton) {
  HeadlessHarness h;
  Node* canvas = Canvas::CreateRoot("Canvas");
  Widget w = MakeButton("Play", canvas, {200, 80});
  Node* text = Canvas::CreateRectNode("Text", w.node);
  text->GetComponent<RectTransform>()->Stretch();
  text->AddComponent<Image>();
  int clicks = 0;
  w.button->onClick = [&] { ++clicks; };
  h.StepFrame();
  // The text covers the button and is the node hit, but both it and the hit resolve to the same
  // handler node, so it does not count as blocking.
  EXPECT_TRUE(PointerRouter::Click(*text).clicked);
  EXPECT_EQ(clicks, 1);
}

TEST(PointerRouter, RefusedClicksSayWhy) {
  HeadlessHarness h;
  Node* page = Canvas::CreateRoot("Page Canvas");
  Widget play = MakeButton("Play", page, {200, 80});
  int clicks = 0;
  play.button->onClick = [&] { ++clicks; };

  Node* modal = Canvas::CreateRoot("Modal Canvas");
  // Puts the modal canvas ahead of the page in the router's order.
  modal->GetComponent<Canvas>()->sortingOrder = 10;
  FullScreenCatcher("Modal Background", modal);
  h.StepFrame();

  // A higher canvas with a full-screen catcher blocks the page.
  ClickResult r = PointerRouter::Click(*play.node);
  EXPECT_FALSE(r.clicked);
  EXPECT_NE(r.reason.find("blocked by \"Modal Background\""), std::string::npos) << r.reason;

  // The dialog canvas switched off lets the pointer through again.
  modal->GetComponent<Canvas>()->SetEnabled(false);
  EXPECT_TRUE(PointerRouter::Click(*play.node).clicked);

  // The button is still hit and found as the handler; it is the button itself that then turns the
  // click down.
  play.button->interactable = false;
  r = PointerRouter::Click(*play.node);
  EXPECT_FALSE(r.clicked);
  EXPECT_NE(r.reason.find("not interactable"), std::string::npos) << r.reason;
  play.button->interactable = true;

  // The same wording, but from another check: the group on the page is asked before the button is.
  auto* group = page->AddComponent<CanvasGroup>();
  group->SetInteractable(false);
  r = PointerRouter::Click(*play.node);
  EXPECT_FALSE(r.clicked);
  EXPECT_NE(r.reason.find("not interactable"), std::string::npos) << r.reason;
  group->SetInteractable(true);

  // Now the page's graphics are skipped in the hit test. With the modal canvas off, nothing at all
  // is hit, hence a reason other than "blocked by".
  group->SetBlocksRaycasts(false);
  r = PointerRouter::Click(*play.node);
  EXPECT_FALSE(r.clicked);
  EXPECT_NE(r.reason.find("does not take the pointer"), std::string::npos) << r.reason;
  group->SetBlocksRaycasts(true);

  // Checked before any other condition, so this reason wins whatever else holds.
  play.node->SetActive(false);
  r = PointerRouter::Click(*play.node);
  EXPECT_FALSE(r.clicked);
  EXPECT_NE(r.reason.find("not active"), std::string::npos) << r.reason;

  EXPECT_FALSE(PointerRouter::Click("Nope").clicked);
  EXPECT_EQ(clicks, 1);
}

TEST(PointerRouter, LaterSiblingDrawsOverEarlierOne) {
  HeadlessHarness h;
  Node* canvas = Canvas::CreateRoot("Canvas");
  // Both buttons have the same size and centre, so sibling order alone decides which is hit.
  Widget below = MakeButton("Below", canvas, {200, 200});
  Widget above = MakeButton("Above", canvas, {200, 200});
  h.StepFrame();
  ClickResult r = PointerRouter::Click(*below.node);
  EXPECT_FALSE(r.clicked);
  EXPECT_NE(r.reason.find("blocked by \"Above\""), std::string::npos) << r.reason;
  // As first child, "Above" is now searched last, and the pointer meets "Below" before it.
  above.node->SetAsFirstSibling();
  EXPECT_TRUE(PointerRouter::Click(*below.node).clicked);
}

TEST(PointerRouter, TemplatesNameTheUiComponents) {
  // Comes before the template is read, so that its type names can be resolved.
  RegisterUiComponents();
  HeadlessHarness h;
  const char* text = R"({
    "name": "Dialog",
    "components": [ { "type": "Canvas", "sortingOrder": 5, "size": [800, 600] } ],
    "children": [
      { "name": "Background", "rect": { "stretch": true },
        "components": [ { "type": "Image", "color": [0, 0, 0, 0.5] }, { "type": "Button" } ] },
      { "name": "Title", "rect": { "sizeDelta": [300, 40], "anchoredPosition": [0, 200] },
        "components": [ { "type": "Label", "text": "Hello", "raycastTarget": false } ] },
      { "name": "Group", "components": [ { "type": "CanvasGroup", "alpha": 0.25, "interactable": false } ] }
    ]
  })";
  std::string error;
  auto t = ContentTemplate::FromText("Test/Dialog", text, nullptr, error);
  ASSERT_TRUE(t) << error;
  Node* root = t->Instantiate();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetComponent<Canvas>()->sortingOrder, 5);
  EXPECT_FLOAT_EQ(root->Find("Group")->GetComponent<CanvasGroup>()->alpha(), 0.25f);
  h.StepFrame();
  // The label does not take rays, so a click on the title lands on the background button.
  ClickResult r = PointerRouter::Click("Title");
  EXPECT_FALSE(r.clicked);
  // The click goes to the middle, (400, 300); the title spans y 480 to 520 and is not in the way.
  EXPECT_TRUE(PointerRouter::Click("Background").clicked);

  // A misspelt field makes the whole template fail, and the message names that field.
  auto bad = ContentTemplate::FromText("Test/Bad", R"({ "components": [ { "type": "Label", "txt": "x" } ] })", nullptr,
                                       error, false);
  EXPECT_FALSE(bad);
  EXPECT_NE(error.find("txt"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
