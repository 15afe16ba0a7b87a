/*
 * Tests how MagicScroll moves a header along with a recycling list. Make builds a canvas with a
 * list, its data source, a header and the component under test, and ScrollTo puts the list at a
 * chosen position and raises the change event. Most tests call Set first, since nothing follows
 * the list before that, and then compare the header's anchored position. One test uses real
 * pointer drags instead, and the last builds the component from template text.
 */
#include "app/widgets/magic_scroll.h"

#include <gtest/gtest.h>

#include <string>

#include "app/widgets/widget_components.h"
#include "engine/content/content_template.h"
#include "engine/core/node.h"
#include "engine/testing/headless_harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/recycling_scroller.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_registration.h"

namespace Skarnvald {
namespace {

// A data source whose only variable is the row count. Every row is 50 high, which keeps the
// expected content heights easy to work out, and the rows need no data of their own.
class Cells : public engine::Component, public engine::IRecyclingScrollerDataSource {
 public:
  int count = 40;
  int GetNumberOfCells(engine::RecyclingScroller&) override { return count; }
  float GetCellViewSize(engine::RecyclingScroller&, int) override { return 50; }
  engine::Node* CreateCellView(engine::RecyclingScroller&, engine::Node* parent) override {
    return engine::Canvas::CreateRectNode("Cell", parent, {400, 50});
  }
  void SetCellView(engine::RecyclingScroller&, engine::Node*, int) override {}
};

// A 400 x 400 list of 50-high cells with a header beside it that MagicScroll moves.
struct Fixture {
  engine::ScrollRect* scroll;
  engine::RecyclingScroller* scroller;
  Cells* cells;
  engine::RectTransform* header;
  MagicScroll* magic;
};

// The header is a child of the canvas and not of the list's content, so any movement it shows
// comes from MagicScroll. Set is left to the caller, which can change the list or the header
// around that call.
Fixture Make(int count, MagicScroll::ScrollType type, float waitAtY = 0) {
  engine::Node* canvas = engine::Canvas::CreateRoot("Canvas", {1000, 1000});
  engine::Node* view = engine::Canvas::CreateRectNode("View", canvas, {400, 400});
  view->AddComponent<engine::Image>();
  engine::Node* content = engine::Canvas::CreateRectNode("Content", view, {400, 0});
  auto* scroll = view->AddComponent<engine::ScrollRect>();
  scroll->content = content;
  // Lets the tests use positions outside the content, such as -20, without the scroll view pulling
  // them back.
  scroll->movementType = engine::ScrollRect::MovementType::Unrestricted;
  auto* scroller = view->AddComponent<engine::RecyclingScroller>();
  auto* cells = canvas->AddComponent<Cells>();
  cells->count = count;
  scroller->SetDataSource(cells);
  // Serves two checks: it is the height at which Lock stops, and it counts towards the content
  // height that Set compares with the view.
  scroller->padding.top = 40;
  scroller->ReloadData();
  engine::Node* header = engine::Canvas::CreateRectNode("Header", canvas, {400, 80});
  auto* magic = canvas->AddComponent<MagicScroll>();
  magic->scroller = scroller;
  magic->magicScrollContent = header;
  magic->scrollType = type;
  magic->waitAtY = waitAtY;
  return {scroll, scroller, cells, header->GetComponent<engine::RectTransform>(), magic};
}

// Moves the list's content the way a drag does and lets the scroll view report it.
void ScrollTo(Fixture& f, float p) {
  // Writing the content's position alone would notify nobody, so the event is raised by hand. Its
  // {0, 0} argument does not matter, because UpdateScroller reads the position from the scroller.
  auto* content = f.scroll->content->GetComponent<engine::RectTransform>();
  content->anchoredPosition.y = p;
  f.scroll->onValueChanged.Invoke({0, 0});
}

TEST(MagicScroll, EachKindPlacesTheContentFromTheScrollPosition) {
  engine::HeadlessHarness h;
  struct Case {
    MagicScroll::ScrollType type;
    float start, position, expected;
  };
  using T = MagicScroll::ScrollType;
  const Case cases[] = {
      {T::AlwaysFollow, 0, 250, 250},
      {T::AlwaysFollow, 0, -20, -20},
      {T::Lock, 0, 10, 10},
      {T::Lock, 0, 250, 40},  // held at the top padding
      {T::Lock, 0, -20, -20},
      // Waiting at 100: past it the content moves by the rest, at most to 100.
      {T::WaitAndLock, 7, 250, 100},
      {T::WaitAndLock, 7, 130, 30},
      {T::WaitAndLock, 7, 60, 7},  // between 0 and 100 it stays where it is
      {T::WaitAndLock, 7, 0, 7},
      {T::WaitAndLock, 7, -20, -20},
      {T::WaitAndLock, 150, 50, 100},  // held at 100 even where it did not move
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + " at " + std::to_string(c.position));
    // Each case gets a fresh canvas, so no position carries over from the one before. The wait
    // height of 100 is passed for all types, but only WaitAndLock uses it.
    Fixture f = Make(40, c.type, 100);
    f.magic->Set();
    // Set does not move the header, so the start value can be given after it. A start of 7 differs
    // from every result that scrolling would compute, which shows that the header was really left
    // alone. The x of 12 would reveal a write to the wrong axis.
    f.header->anchoredPosition = {12, c.start};
    ScrollTo(f, c.position);
    EXPECT_FLOAT_EQ(f.header->anchoredPosition.y, c.expected);
    EXPECT_FLOAT_EQ(f.header->anchoredPosition.x, 12);  // x is kept
  }
}

TEST(MagicScroll, SetScrollsOnlyAListTallerThanItsView) {
  engine::HeadlessHarness h;
  struct Case {
    int count;
    bool vertical;
  };
  // 40 + 50 n against 400: seven cells make 390, eight 440.
  const Case cases[] = {{0, false}, {7, false}, {8, true}, {40, true}};
  // The counts 7 and 8 lie on either side of the view's 400, where the result has to change; 0
  // covers a list without a first cell to measure.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    Fixture f = Make(c.count, MagicScroll::ScrollType::AlwaysFollow);
    f.magic->Set();
    EXPECT_EQ(f.scroll->vertical, c.vertical);
  }
  // Without a data source the scroll view is left as it is, and the content still follows.
  Fixture f = Make(40, MagicScroll::ScrollType::AlwaysFollow);
  // With no source Set skips the height check but still subscribes. The flag is set to false
  // beforehand, so that a Set that turned it on would be noticed.
  f.scroller->SetDataSource(nullptr, nullptr);
  f.scroll->vertical = false;
  f.magic->Set();
  EXPECT_FALSE(f.scroll->vertical);
  ScrollTo(f, 33);
  EXPECT_FLOAT_EQ(f.header->anchoredPosition.y, 33);
}

TEST(MagicScroll, UnSetStopsTheListAndPutsTheContentBack) {
  engine::HeadlessHarness h;
  Fixture f = Make(40, MagicScroll::ScrollType::AlwaysFollow);
  f.magic->Set();
  // Moves the header away from its origin first, otherwise the zeros checked below would hold
  // without UnSet doing anything.
  ScrollTo(f, 120);
  f.magic->UnSet();
  EXPECT_FALSE(f.scroll->enabled());
  EXPECT_FALSE(f.scroll->vertical);
  EXPECT_FLOAT_EQ(f.header->anchoredPosition.y, 0);
  EXPECT_FLOAT_EQ(f.header->anchoredPosition.x, 0);
}

TEST(MagicScroll, DisablingItStopsFollowingButTheListStillScrolls) {
  engine::HeadlessHarness h;
  // About 50,000 high, so two drags of 300 stay far from the end of the list.
  Fixture f = Make(1000, MagicScroll::ScrollType::AlwaysFollow);
  f.scroll->movementType = engine::ScrollRect::MovementType::Elastic;
  // Without this the list could glide on after the drag, and the header and scroller positions
  // would be hard to compare.
  f.scroll->inertia = false;
  f.magic->Set();
  h.StepFrame();
  engine::PointerInput::Drag({500, 400}, {500, 700}, 10);
  h.StepFrame();
  // Kept as the reference for the second half: once the component is disabled the header must stay
  // exactly here while the list moves on.
  const float followed = f.header->anchoredPosition.y;
  EXPECT_GT(followed, 200);
  EXPECT_FLOAT_EQ(followed, f.scroller->ScrollPosition());

  f.magic->SetEnabled(false);
  // The same drag again, so the list is known to respond to it and only the header's reaction can
  // differ.
  engine::PointerInput::Drag({500, 400}, {500, 700}, 10);
  h.StepFrame();
  EXPECT_FLOAT_EQ(f.header->anchoredPosition.y, followed);
  // The scroller's own listener stayed: the rows shown follow the new position.
  EXPECT_GT(f.scroller->ScrollPosition(), followed + 200);
  // The first row shown follows from the position less the top padding, divided by the row height:
  // a position of 540 gives (540 - 40) / 50 = 10.
  EXPECT_EQ(f.scroller->FirstActiveIndex(), static_cast<int>((f.scroller->ScrollPosition() - 40) / 50));
}

TEST(MagicScroll, TemplatesDeclareIt) {
  // The component types have to be registered before the template is built, as its text refers to
  // them by name.
  RegisterWidgetComponentTypes();
  engine::RegisterUiComponents();
  engine::HeadlessHarness h;
  const char* text = R"({
    "name": "Page",
    "components": [ { "type": "Canvas", "size": [1000, 1000] },
                    { "type": "MagicScroll", "scroller": "View", "magicScrollContent": "Header",
                      "scrollType": "WaitAndLock", "waitAtY": 100 } ],
    "children": [
      { "name": "Header", "rect": { "sizeDelta": [400, 80] } },
      { "name": "View", "rect": { "sizeDelta": [400, 400] },
        "components": [ { "type": "ScrollRect", "content": "View/Rows" }, { "type": "RecyclingScroller" } ],
        "children": [ { "name": "Rows", "rect": { "sizeDelta": [400, 0] } } ] } ]
  })";
  std::string error;
  auto t = engine::ContentTemplate::FromText("Test/MagicScrollPage", text, nullptr, error);
  ASSERT_TRUE(t) << error;
  engine::Node* page = t->Instantiate();
  auto* magic = page->GetComponent<MagicScroll>();
  ASSERT_NE(magic, nullptr);
  EXPECT_EQ(magic->scrollType, MagicScroll::ScrollType::WaitAndLock);
  EXPECT_FLOAT_EQ(magic->waitAtY, 100);
  // The template gives both references as node names. On the page they must lead to that page's
  // own nodes, and for the scroller to the component on the node rather than the node itself.
  EXPECT_EQ(magic->scroller.Get(), page->Find("View")->GetComponent<engine::RecyclingScroller>());
  EXPECT_EQ(magic->magicScrollContent.Get(), page->Find("Header"));
}

}  // namespace
}  // namespace Skarnvald
