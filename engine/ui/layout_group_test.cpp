/*
 * Runs layout groups and the size fitter in a headless world and compares the resulting screen
 * rectangles with sums worked out by hand. Each test builds a canvas with one holder and equal
 * children, adds the components under test to the holder, and steps a frame, since the arranging
 * happens in LateUpdate. The positions are read only after that step.
 */
#include "engine/ui/layout_group.h"

#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "engine/testing/headless_harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

struct Grid {
  Node* root;
  Node* holder;
  std::vector<Node*> cells;
};

Grid MakeHolder(int children) {
  Grid g;
  g.root = Canvas::CreateRoot("Canvas", {1000, 1000});
  g.holder = Canvas::CreateRectNode("Holder", g.root, {300, 400});
  for (int i = 0; i < children; ++i)
    g.cells.push_back(Canvas::CreateRectNode("Cell" + std::to_string(i), g.holder, {50, 20}));
  return g;
}

// Top-left corner of a child relative to the holder's top-left, x right and y down.
Vector2 Corner(const Grid& g, int i) {
  // Screen y grows upwards, so the distance down is the holder's top edge minus the child's.
  const UiRect h = PointerRouter::ScreenRect(*g.holder), c = PointerRouter::ScreenRect(*g.cells[std::size_t(i)]);
  return {c.min.x - h.min.x, h.max.y - c.max.y};
}

TEST(LayoutGroup, RowsColumnsAndGridsPlaceTheirChildren) {
  HeadlessHarness h;
  struct Case {
    const char* name;
    std::function<void(Node*)> add;
    std::vector<Vector2> corners;
  };
  const Case cases[] = {
      {"row",
       [](Node* n) {
         auto* g = n->AddComponent<HorizontalLayoutGroup>();
         g->spacing = 5;
         // The order is left, right, top, bottom. The children start at 10, then 10 + 50 + 5 = 65,
         // then 120, all 4 down.
         g->padding = {10, 0, 4, 0};
       },
       {{10, 4}, {65, 4}, {120, 4}}},
      {"column", [](Node* n) { n->AddComponent<VerticalLayoutGroup>()->spacing = 2; }, {{0, 0}, {0, 22}, {0, 44}}},
      {"grid of two columns",
       [](Node* n) {
         auto* g = n->AddComponent<GridLayoutGroup>();
         g->cellSize = {40, 30};
         g->spacing = {6, 8};
         // The third child wraps to the second row, at 30 + 8 = 38 down; the second column starts
         // at 40 + 6 = 46.
         g->constraintCount = 2;
       },
       {{0, 0}, {46, 0}, {0, 38}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Grid g = MakeHolder(3);
    c.add(g.holder);
    h.StepFrame();
    for (std::size_t i = 0; i < c.corners.size(); ++i) {
      EXPECT_NEAR(Corner(g, int(i)).x, c.corners[i].x, 0.01) << i;
      EXPECT_NEAR(Corner(g, int(i)).y, c.corners[i].y, 0.01) << i;
    }
    Destroy(g.root);
    h.StepFrame();
  }
}

TEST(LayoutGroup, ArrangesOnlyWhileEnabledAndAfterAChange) {
  HeadlessHarness h;
  Grid g = MakeHolder(2);
  auto* group = g.holder->AddComponent<HorizontalLayoutGroup>();
  // A new group starts dirty, so it has to be disabled before the first frame to leave the
  // children alone.
  group->SetEnabled(false);
  h.StepFrame();
  EXPECT_NEAR(Corner(g, 1).x, Corner(g, 0).x, 0.01);  // untouched: both centred
  group->SetEnabled(true);
  h.StepFrame();
  EXPECT_NEAR(Corner(g, 1).x, 50, 0.01);
  // A hidden child leaves the row on the next frame; an ignored one never takes part.
  g.cells[0]->SetActive(false);
  h.StepFrame();
  EXPECT_NEAR(Corner(g, 1).x, 0, 0.01);
  g.cells[0]->SetActive(true);
  g.cells[0]->AddComponent<LayoutElement>()->ignoreLayout = true;
  g.cells[1]->AddComponent<LayoutElement>()->preferredWidth = 80;
  // The participating set is again just the second cell, so the signature matches the last one and
  // the new preferred width would go unnoticed without this call.
  group->SetDirty();
  h.StepFrame();
  EXPECT_NEAR(Corner(g, 1).x, 0, 0.01);
  EXPECT_NEAR(PointerRouter::ScreenRect(*g.cells[1]).size().x, 80, 0.01);
}

TEST(ContentSizeFitter, TakesTheGroupsPreferredSize) {
  HeadlessHarness h;
  Grid g = MakeHolder(3);
  auto* group = g.holder->AddComponent<VerticalLayoutGroup>();
  group->spacing = 10;
  group->padding = {1, 2, 3, 4};
  auto* fitter = g.holder->AddComponent<ContentSizeFitter>();
  fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
  fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  h.StepFrame();
  const Vector2 size = g.holder->GetComponent<RectTransform>()->size();
  EXPECT_NEAR(size.x, 1 + 50 + 2, 0.01);
  // Three children have two gaps: 3 + 60 + 20 + 4 = 87.
  EXPECT_NEAR(size.y, 3 + 3 * 20 + 2 * 10 + 4, 0.01);
}

}  // namespace
}  // namespace engine
