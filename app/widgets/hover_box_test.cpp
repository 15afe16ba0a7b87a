/*
 * Checks where SetAnchoredPosition puts a node carrying a HoverBox, on a canvas and off one. On a
 * canvas the result is read back as a screen rectangle, so the holder's offset and scale and the
 * box's own pivot and anchors must not change where the pivot lands. Off a canvas there is no
 * rectangle to measure, and the node's position is compared instead.
 */
#include "app/widgets/hover_box.h"

#include <gtest/gtest.h>

#include "app/widgets/testdata/widget_test_support.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/rect_transform.h"

namespace Skarnvald {
namespace {

TEST(HoverBox, ABoxOnACanvasPutsItsPivotOnTheAnchorPoint) {
  struct Case {
    const char* what;
    engine::Vector2 holderOffset;  // the holder's rectangle moved inside the canvas
    float holderScale;
    engine::Vector2 pivot;
    engine::Vector2 anchor;  // the box's anchors (both ends)
  };
  const Case cases[] = {
      {"centred box in a screen-wide holder", {0, 0}, 1, {0.5f, 0.5f}, {0.5f, 0.5f}},
      {"top-left pivot, bottom-left anchors", {0, 0}, 1, {0, 1}, {0, 0}},
      {"holder moved and scaled", {120, -80}, 0.5f, {0.5f, 0.5f}, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::UiFixture f;
    engine::Node* holder = engine::Canvas::CreateRectNode("Holder", f.canvas);
    auto* holderRect = holder->GetComponent<engine::RectTransform>();
    holderRect->Stretch();
    holderRect->anchoredPosition = c.holderOffset;
    holder->SetLocalScale({c.holderScale, c.holderScale, 1});
    engine::Node* boxNode = engine::Canvas::CreateRectNode("Box", holder, {300, 200});
    auto* rect = boxNode->GetComponent<engine::RectTransform>();
    rect->pivot = c.pivot;
    rect->anchorMin = rect->anchorMax = c.anchor;
    auto* box = boxNode->AddComponent<HoverBox>();

    box->SetAnchoredPosition({250, 600, 0});
    const engine::UiRect placed = engine::PointerRouter::ScreenRect(*boxNode);
    // The pivot is a fraction of the placed rectangle. A 300 x 200 box with pivot (0.5, 0.5) must
    // start at (100, 500) to have it on (250, 600); with pivot (0, 1) it must start at (250, 400).
    const engine::Vector2 pivotOnScreen{placed.min.x + placed.size().x * c.pivot.x,
                                        placed.min.y + placed.size().y * c.pivot.y};
    EXPECT_NEAR(pivotOnScreen.x, 250, 0.01);
    EXPECT_NEAR(pivotOnScreen.y, 600, 0.01);
    // Under a holder scaled by 0.5 the box must cover 150 on screen.
    EXPECT_NEAR(placed.size().x, 300 * c.holderScale, 0.01) << "the size is left as it was";
  }
}

TEST(HoverBox, ABoxOffACanvasTakesTheAnchorAsItsWorldPosition) {
  testing::UiFixture f;
  engine::Node* n = engine::Node::Create("Box");
  auto* box = n->AddComponent<HoverBox>();
  box->SetAnchoredPosition({1, 2, 3});
  EXPECT_FLOAT_EQ(n->position().x, 1);
  EXPECT_FLOAT_EQ(n->position().z, 3);
}

}  // namespace
}  // namespace Skarnvald
