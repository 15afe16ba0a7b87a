#include "engine/ui/scroll_rect.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/content/content_template.h"
#include "engine/core/node.h"
#include "engine/testing/headless_harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_registration.h"

namespace engine {
namespace {

struct List {
  Node* view;
  Node* content;
  ScrollRect* scroll;
  RectTransform* rect;
};

// A 400 x 400 viewport in the middle of the canvas with a 400 x 2000 content hung from
// its top edge.
List MakeList() {
  Node* canvas = Canvas::CreateRoot("Canvas", {1000, 1000});
  Node* view = Canvas::CreateRectNode("View", canvas, {400, 400});
  view->AddComponent<Image>();
  Node* content = Canvas::CreateRectNode("Content", view, {400, 2000});
  auto* r = content->GetComponent<RectTransform>();
  r->anchorMin = r->anchorMax = {0.5f, 1};
  r->pivot = {0.5f, 1};
  content->AddComponent<Image>();
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->content = content;
  scroll->horizontal = false;
  return {view, content, scroll, r};
}

TEST(ScrollRect, AFlingGlidesOnAndSlowsDown) {
  HeadlessHarness h;
  List l = MakeList();
  h.StepFrame();
  PointerInput::Press({500, 400});
  for (int i = 0; i < 6; ++i) {
    PointerInput::MoveBy({0, 40});
    h.StepFrame();
  }
  const float atRelease = l.rect->anchoredPosition.y;
  EXPECT_FLOAT_EQ(atRelease, 200);  // follows the finger from where the drag began
  PointerInput::Release();
  EXPECT_GT(l.scroll->velocity().y, 1000);
  h.StepFrame();
  const float v1 = l.scroll->velocity().y;
  EXPECT_GT(l.rect->anchoredPosition.y, atRelease);
  h.StepFrames(30);
  EXPECT_LT(l.scroll->velocity().y, v1);
  EXPECT_GT(l.scroll->velocity().y, 0);
  h.StepSeconds(10);
  EXPECT_EQ(l.scroll->velocity().y, 0);
  // Never beyond the bottom edge once it settled.
  EXPECT_LE(l.rect->anchoredPosition.y, 1600.5f);
}

TEST(ScrollRect, ElasticEdgeStretchesWithResistanceAndSpringsBack) {
  HeadlessHarness h;
  List l = MakeList();
  h.StepFrame();
  PointerInput::Press({500, 500});
  PointerInput::MoveBy({0, -100});  // pulls the top of the list down past the edge
  PointerInput::MoveBy({0, -100});
  const float pulled = l.rect->anchoredPosition.y;
  EXPECT_LT(pulled, 0);
  EXPECT_GT(pulled, -200);  // less than the finger moved
  // The drag begins after the first 100; the next 100 go past the edge.
  EXPECT_FLOAT_EQ(pulled, -ScrollRect::RubberDelta(100, 400));
  PointerInput::Release();
  h.StepSeconds(1);
  EXPECT_NEAR(l.rect->anchoredPosition.y, 0, 0.5f);

  // A clamped list never leaves its edges.
  l.scroll->movementType = ScrollRect::MovementType::Clamped;
  PointerInput::Drag({500, 500}, {500, 300});
  EXPECT_NEAR(l.rect->anchoredPosition.y, 0, 1e-3f);
}

TEST(ScrollRect, WheelAndNormalizedPosition) {
  HeadlessHarness h;
  List l = MakeList();
  h.StepFrame();
  EXPECT_FLOAT_EQ(l.scroll->verticalNormalizedPosition(), 1);
  l.scroll->scrollSensitivity = 10;
  PointerInput::Scroll({500, 500}, {0, -8});  // wheel down: further down the list
  EXPECT_FLOAT_EQ(l.rect->anchoredPosition.y, 80);
  l.scroll->SetVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(l.rect->anchoredPosition.y, 1600);
  EXPECT_FLOAT_EQ(l.scroll->verticalNormalizedPosition(), 0);
}

// Layouts declare scroll views: the content by its path, the settings by name; a clamped
// view stops at the content's end instead of stretching past it.
TEST(ScrollRect, TemplatesDeclareScrollViews) {
  RegisterUiComponents();
  HeadlessHarness h;
  const char* text = R"({
    "name": "Page",
    "components": [ { "type": "Canvas", "size": [1000, 1000] } ],
    "children": [
      { "name": "View", "rect": { "sizeDelta": [400, 400] },
        "components": [ { "type": "Image" },
                        { "type": "ScrollRect", "content": "View/Rows", "horizontal": false,
                          "movementType": "Clamped", "scrollSensitivity": 100, "inertia": false } ],
        "children": [
          { "name": "Rows", "rect": { "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
                                      "sizeDelta": [400, 1000] },
            "components": [ { "type": "Image" } ] } ] } ]
  })";
  std::string error;
  auto t = ContentTemplate::FromText("Test/ScrollPage", text, nullptr, error);
  ASSERT_TRUE(t) << error;
  Node* root = t->Instantiate();
  ASSERT_NE(root, nullptr);
  auto* scroll = root->Find("View")->GetComponent<ScrollRect>();
  ASSERT_NE(scroll, nullptr);
  Node* rows = root->Find("View/Rows");
  EXPECT_EQ(scroll->content.Get(), rows);
  EXPECT_FALSE(scroll->horizontal);
  EXPECT_EQ(scroll->movementType, ScrollRect::MovementType::Clamped);
  EXPECT_FALSE(scroll->inertia);
  h.StepFrame();
  PointerInput::Scroll({500, 500}, {0, -4});
  EXPECT_FLOAT_EQ(rows->GetComponent<RectTransform>()->anchoredPosition.y, 400);
  PointerInput::Scroll({500, 500}, {0, -40});  // far past the end: stops at it
  h.StepFrame();
  EXPECT_FLOAT_EQ(rows->GetComponent<RectTransform>()->anchoredPosition.y, 600);
}

}  // namespace
}  // namespace engine
