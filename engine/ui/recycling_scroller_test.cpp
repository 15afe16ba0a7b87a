/*
 * Drives a RecyclingScroller in a headless world and checks which rows are shown, where they are
 * drawn and how many views that took. Rows is the data source, MakeList wires it to a scroll view,
 * and ExpectShownRowsRight compares the drawn cells with the scroller's own offsets. Each test
 * creates the harness before its nodes, then changes the rows or the scroll position. A change to
 * the row count or the sizes needs ReloadData before the checks, because the scroller keeps what
 * it last read.
 */
#include "engine/ui/recycling_scroller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/content_template.h"
#include "engine/core/node.h"
#include "engine/testing/headless_harness.h"
#include "engine/testing/log_capture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_input.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_registration.h"

namespace engine {
namespace {

// Rows of text; each cell view is a rectangle with one label.
class Rows : public Component, public IRecyclingScrollerDataSource {
 public:
  std::vector<std::string> items;
  std::vector<float> sizes;  // per row; `rowSize` where missing
  float rowSize = 50;
  int binds = 0;
  // Makes CreateCellView return null, to stand for a source that has rows but cannot build views.
  bool refuseCells = false;

  int GetNumberOfCells(RecyclingScroller&) override { return static_cast<int>(items.size()); }
  float GetCellViewSize(RecyclingScroller&, int i) override {
    // A partly filled `sizes` is allowed: rows past its end take rowSize, so most tests leave it
    // empty.
    return i < static_cast<int>(sizes.size()) ? sizes[static_cast<std::size_t>(i)] : rowSize;
  }
  Node* CreateCellView(RecyclingScroller&, Node* parent) override {
    if (refuseCells) return nullptr;
    Node* cell = Canvas::CreateRectNode("Cell", parent, {400, rowSize});
    cell->AddComponent<Image>();
    // The label has to be child 0, since SetCellView and TextOf both look it up by that position.
    Canvas::CreateRectNode("Text", cell)->AddComponent<Label>();
    return cell;
  }
  void SetCellView(RecyclingScroller&, Node* cell, int i) override {
    ++binds;
    // `i` comes from the count read at the last reload, so a test that shortens `items` must call
    // ReloadData before any cell is bound again.
    cell->GetChild(0)->GetComponent<Label>()->SetText(items[static_cast<std::size_t>(i)]);
  }
};

std::string TextOf(const Node* cell) { return cell->GetChild(0)->GetComponent<Label>()->text(); }

std::vector<std::string> Numbered(int count) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.push_back("Row " + std::to_string(i));
  return out;
}

// Plain pointers into the node tree that keep nothing alive. The test that destroys `rows` must
// not touch it afterwards.
struct List {
  Node* view;
  ScrollRect* scroll;
  RecyclingScroller* scroller;
  Rows* rows;
};

// A 400 x 400 view in the middle of a 1000 x 1000 canvas.
List MakeList(int count) {
  Node* canvas = Canvas::CreateRoot("Canvas", {1000, 1000});
  Node* view = Canvas::CreateRectNode("View", canvas, {400, 400});
  view->AddComponent<Image>();
  // Created with no height on purpose: the scroller derives the content's height from the row
  // sizes.
  Node* content = Canvas::CreateRectNode("Content", view, {400, 0});
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->content = content;
  auto* scroller = view->AddComponent<RecyclingScroller>();
  // Lives on the canvas rather than the view, so a test can destroy the data source and leave the
  // scroller standing.
  auto* rows = canvas->AddComponent<Rows>();
  rows->items = Numbered(count);
  // The source has to be set first, because ReloadData is what asks it for the count and the
  // sizes.
  scroller->SetDataSource(rows);
  scroller->ReloadData();
  return {view, scroll, scroller, rows};
}

// Every shown cell holds its own row's text, stands where its row belongs and touches the
// view; the shown rows are one run.
void ExpectShownRowsRight(const List& l) {
  const RecyclingScroller& s = *l.scroller;
  const UiRect view = PointerRouter::ScreenRect(*l.view);
  // An empty list reports -1 and fails here, so call this only when rows should be shown. A failed
  // ASSERT leaves this helper but not the calling test.
  ASSERT_GE(s.FirstActiveIndex(), 0);
  EXPECT_EQ(s.LastActiveIndex() - s.FirstActiveIndex() + 1, s.ActiveCellCount());
  for (int i = s.FirstActiveIndex(); i <= s.LastActiveIndex(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    Node* cell = s.GetCellViewAtDataIndex(i);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->activeInHierarchy());
    EXPECT_EQ(TextOf(cell), l.rows->items[static_cast<std::size_t>(i)]);
    const UiRect r = PointerRouter::ScreenRect(*cell);
    // Screen y grows upwards, so the distance from the view's top down to the cell's top is the
    // cell's offset minus the scroll position. At position 25, row 0 gives 0 - 25 = -25: its top
    // stands 25 above the view.
    EXPECT_NEAR(view.max.y - r.max.y, s.CellOffset(i) - s.ScrollPosition(), 0.01f);
    // Both comparisons are strict, so a cell that merely touches an edge of the view counts as
    // wrongly shown.
    EXPECT_LT(r.min.y, view.max.y);
    EXPECT_GT(r.max.y, view.min.y);
  }
}

TEST(RecyclingScroller, OnlyTheCellsInViewExist) {
  HeadlessHarness h;
  List l = MakeList(10000);
  h.StepFrame();
  // 400 / 50: rows 0..7; row 8 only touches the bottom edge.
  EXPECT_EQ(l.scroller->ActiveCellCount(), 8);
  EXPECT_EQ(l.scroller->CreatedCellCount(), 8);
  EXPECT_EQ(l.scroller->FirstActiveIndex(), 0);
  EXPECT_EQ(l.scroller->LastActiveIndex(), 7);
  // 10000 rows of 50 with no spacing or padding.
  EXPECT_FLOAT_EQ(l.scroller->ContentSize(), 500000);
  EXPECT_EQ(l.scroll->content->childCount(), 8);
  ExpectShownRowsRight(l);

  // Half a row down: rows 0..8, one more view.
  l.scroller->SetScrollPosition(25);
  // The view now covers 25..425: row 0 still shows its lower half and row 8 starts at 400. No
  // frame is stepped in between, so the scroller has to update within SetScrollPosition.
  EXPECT_EQ(l.scroller->FirstActiveIndex(), 0);
  EXPECT_EQ(l.scroller->LastActiveIndex(), 8);
  ExpectShownRowsRight(l);
}

TEST(RecyclingScroller, ScrollingFarReusesCellsAndShowsTheRightRows) {
  HeadlessHarness h;
  List l = MakeList(10000);
  h.StepFrame();
  struct Case {
    float position;
    int first, last;
  };
  // The view covers position..position + 400. 499600 is the furthest position (500000 - 400), so
  // 1e9 is clamped to it, and -300 is clamped to 0. 123456 falls inside row 2469 (123456 / 50 =
  // 2469.12) and the view ends inside row 2477, which makes nine rows instead of eight.
  const Case cases[] = {{5000, 100, 107}, {499600, 9992, 9999}, {1e9f, 9992, 9999},
                        {-300, 0, 7},     {123456, 2469, 2477}, {50, 1, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE("position " + std::to_string(c.position));
    l.scroller->SetScrollPosition(c.position);
    EXPECT_EQ(l.scroller->FirstActiveIndex(), c.first);
    EXPECT_EQ(l.scroller->LastActiveIndex(), c.last);
    ExpectShownRowsRight(l);
  }
  // Nine views at most were ever needed, whatever the distance.
  EXPECT_LE(l.scroller->CreatedCellCount(), 9);
  // Hidden views stay children of the content, so the child count equals the number of views ever
  // created.
  EXPECT_EQ(l.scroll->content->childCount(), l.scroller->CreatedCellCount());
}

TEST(RecyclingScroller, DragsAndTheWheelScrollThroughTheRows) {
  HeadlessHarness h;
  List l = MakeList(1000);
  // With inertia the list would coast on after the drag and the expected positions would not hold.
  l.scroll->inertia = false;
  l.scroll->scrollSensitivity = 30;
  h.StepFrame();
  // A drag upwards by 300 in ten steps (the first one only starts the drag) moves 270.
  PointerInput::Drag({500, 400}, {500, 700}, 10);
  h.StepFrame();
  EXPECT_NEAR(l.scroller->ScrollPosition(), 270, 1);
  // 270 / 50 = 5.4, so row 5 is the first one partly in view.
  EXPECT_EQ(l.scroller->FirstActiveIndex(), 5);
  ExpectShownRowsRight(l);
  // Ten wheel steps down: 300 more.
  for (int i = 0; i < 10; ++i) PointerInput::Scroll({500, 500}, {0, -1});
  h.StepFrame();
  EXPECT_NEAR(l.scroller->ScrollPosition(), 570, 1);
  // 570 / 50 = 11.4: the wheel adds 10 * 30 to the position the drag left.
  EXPECT_EQ(l.scroller->FirstActiveIndex(), 11);
  ExpectShownRowsRight(l);
  EXPECT_LE(l.scroller->CreatedCellCount(), 9);
}

TEST(RecyclingScroller, FewerRowsThanFitAndNoRows) {
  HeadlessHarness h;
  List few = MakeList(3);
  h.StepFrame();
  EXPECT_EQ(few.scroller->ActiveCellCount(), 3);
  EXPECT_EQ(few.scroller->CreatedCellCount(), 3);
  // Three rows take 150 of the 400 high view, and content minus view is held at 0 instead of
  // becoming -250.
  EXPECT_FLOAT_EQ(few.scroller->ScrollSize(), 0);
  ExpectShownRowsRight(few);
  // Pulled up, the short list springs back to its top.
  PointerInput::Drag({500, 400}, {500, 600}, 6);
  // The spring closes the gap over many frames, hence a whole second and a tolerance of half a
  // pixel.
  h.StepSeconds(1);
  EXPECT_NEAR(few.scroller->ScrollPosition(), 0, 0.5f);
  ExpectShownRowsRight(few);

  List none = MakeList(0);
  h.StepFrame();
  EXPECT_EQ(none.scroller->ActiveCellCount(), 0);
  EXPECT_EQ(none.scroller->CreatedCellCount(), 0);
  EXPECT_EQ(none.scroller->FirstActiveIndex(), -1);
  EXPECT_EQ(none.scroller->GetCellViewAtDataIndex(0), nullptr);
  // With no rows the only valid position is 0, so both the scroll and the jump to a row that does
  // not exist must end there without creating a view.
  none.scroller->SetScrollPosition(200);
  none.scroller->JumpToDataIndex(5);
  EXPECT_FLOAT_EQ(none.scroller->ScrollPosition(), 0);
  EXPECT_EQ(none.scroll->content->childCount(), 0);
}

TEST(RecyclingScroller, ADataChangeShowsTheNewRows) {
  HeadlessHarness h;
  List l = MakeList(100);
  h.StepFrame();
  l.scroller->JumpToDataIndex(95);  // as far as the list goes: rows 92..99
  // Row 95 starts at 4750, but the furthest position is 100 * 50 - 400 = 4600.
  EXPECT_FLOAT_EQ(l.scroller->ScrollPosition(), 4600);
  const int created = l.scroller->CreatedCellCount();

  // Shorter: the position comes back inside the new list.
  l.rows->items = Numbered(20);
  l.scroller->ReloadData();
  // Twenty rows are 1000 high, so the old 4600 is clamped to 1000 - 400 = 600, which shows rows
  // 12..19.
  EXPECT_FLOAT_EQ(l.scroller->ScrollPosition(), 600);
  EXPECT_EQ(l.scroller->LastActiveIndex(), 19);
  ExpectShownRowsRight(l);

  // Other texts, same count: the shown cells are filled anew.
  for (auto& item : l.rows->items) item += " (new)";
  l.scroller->RefreshActiveCellViews();
  ExpectShownRowsRight(l);

  // Longer again, and taller rows: the view at the same position shows fewer of them.
  l.rows->items = Numbered(500);
  l.rows->rowSize = 100;
  l.scroller->ReloadData();
  // 600 is well within the longer list and is kept, but it now falls on row 6 (600 / 100), and
  // four rows fill the view.
  EXPECT_FLOAT_EQ(l.scroller->ScrollPosition(), 600);
  EXPECT_EQ(l.scroller->FirstActiveIndex(), 6);
  EXPECT_EQ(l.scroller->LastActiveIndex(), 9);
  ExpectShownRowsRight(l);
  EXPECT_EQ(l.scroller->CreatedCellCount(), created);  // fewer needed, none made

  // Empty: every view goes back to the spare list.
  l.rows->items.clear();
  l.scroller->ReloadData();
  EXPECT_EQ(l.scroller->ActiveCellCount(), 0);
  // No view is destroyed or lost when the list empties: every one created must turn up here,
  // hidden but still under the content.
  EXPECT_EQ(l.scroller->RecycledCellCount(), created);
  for (int i = 0; i < l.scroll->content->childCount(); ++i) EXPECT_FALSE(l.scroll->content->GetChild(i)->activeSelf());
}

TEST(RecyclingScroller, SizesSpacingAndPaddingPlaceTheRows) {
  HeadlessHarness h;
  List l = MakeList(0);
  // Left, right, top, bottom. Padding and spacing are set before ReloadData, which computes the
  // offsets from them.
  l.scroller->padding = {10, 30, 20, 40};
  l.scroller->spacing = 5;
  l.rows->items = Numbered(5);
  l.rows->sizes = {100, 50, 300, 50, 100};
  l.scroller->ReloadData();
  h.StepFrame();
  // Each offset is the previous one plus that row's size and the spacing: 20, 20 + 100 + 5 = 125,
  // 125 + 50 + 5 = 180, and so on. The last row ends at 640, and the bottom padding of 40 makes
  // the content 680.
  const float offsets[] = {20, 125, 180, 485, 540};
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(l.scroller->CellOffset(i), offsets[i]) << i;
  EXPECT_FLOAT_EQ(l.scroller->ContentSize(), 680);
  EXPECT_FLOAT_EQ(l.scroller->ScrollSize(), 280);
  // 0..400 holds rows 0, 1 and 2.
  EXPECT_EQ(l.scroller->LastActiveIndex(), 2);
  ExpectShownRowsRight(l);
  // The cells sit inside the side padding.
  const UiRect view = PointerRouter::ScreenRect(*l.view);
  const UiRect first = PointerRouter::ScreenRect(*l.scroller->GetCellViewAtDataIndex(0));
  EXPECT_NEAR(first.min.x - view.min.x, 10, 0.01f);
  EXPECT_NEAR(view.max.x - first.max.x, 30, 0.01f);
  // CreateCellView made this view 50 high, so the scroller must have resized it to the row's own
  // size.
  EXPECT_NEAR(first.size().y, 100, 0.01f);
  l.scroller->JumpToDataIndex(4);
  // Row 4 starts at 540, but the list ends at 280. The view then covers 280..680: row 1 ended at
  // 175 and is gone, while row 2 reaches down to 480.
  EXPECT_FLOAT_EQ(l.scroller->ScrollPosition(), 280);
  EXPECT_EQ(l.scroller->FirstActiveIndex(), 2);
  EXPECT_EQ(l.scroller->LastActiveIndex(), 4);
  ExpectShownRowsRight(l);
}

TEST(RecyclingScroller, AGoneDataSourceOrOneWithoutCellsLeavesAnEmptyList) {
  HeadlessHarness h;
  List l = MakeList(50);
  h.StepFrame();
  // The scroller refers to the source's owner weakly, so destroying the component is enough to
  // make it drop the source and its cells.
  Destroy(l.rows);
  h.StepFrame();
  l.scroller->SetScrollPosition(100);
  EXPECT_FALSE(l.scroller->HasDataSource());
  EXPECT_EQ(l.scroller->ActiveCellCount(), 0);

  LogCapture log;
  // Built empty so that the reload inside MakeList asks for no cell; the refusal is switched on
  // before there are rows to show.
  List refusing = MakeList(0);
  refusing.rows->refuseCells = true;
  refusing.rows->items = Numbered(10);
  refusing.scroller->ReloadData();
  h.StepFrames(3);
  EXPECT_EQ(refusing.scroller->ActiveCellCount(), 0);
  EXPECT_TRUE(log.Contains("the data source made no cell view"));
  // Three frames pass but one error is logged: a failed creation must not be reported again on
  // every frame.
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

// A view stretched inside a node without a rectangle of its own (as a page under its holder)
// is measured where it is drawn.
TEST(RecyclingScroller, AStretchedViewUnderAPlainNodeListsWhatFitsItsDrawnHeight) {
  HeadlessHarness h;
  Node* canvas = Canvas::CreateRoot("Canvas", {1000, 1000});
  Node* holder = Node::Create("Holder", canvas);
  Node* view = Canvas::CreateRectNode("View", holder, {0, 0});
  view->GetComponent<RectTransform>()->Stretch();
  view->GetComponent<RectTransform>()->sizeDelta = {0, -600};  // 400 high as drawn
  view->AddComponent<Image>();
  Node* content = Canvas::CreateRectNode("Content", view, {0, 0});
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->content = content;
  auto* scroller = view->AddComponent<RecyclingScroller>();
  auto* rows = canvas->AddComponent<Rows>();
  rows->items = Numbered(100);
  scroller->SetDataSource(rows);
  scroller->ReloadData();
  h.StepFrame();
  // Confirms the setup first: 1000 from the canvas less 600 from sizeDelta. If this fails, the
  // scroller's numbers below mean nothing.
  ASSERT_NEAR(PointerRouter::ScreenRect(*view).size().y, 400, 0.01f);
  EXPECT_FLOAT_EQ(scroller->ScrollRectSize(), 400);
  EXPECT_EQ(scroller->ActiveCellCount(), 8);
  EXPECT_FLOAT_EQ(scroller->ScrollSize(), 4600);
}

// Layouts declare the scroller beside its scroll rect; a data source set later fills it
// when it reloads.
TEST(RecyclingScroller, TemplatesDeclareTheScroller) {
  // The template names its components by type, so the types must be registered before it is read
  // and instantiated.
  RegisterUiComponents();
  HeadlessHarness h;
  const char* text = R"({
    "name": "Page",
    "components": [ { "type": "Canvas", "size": [1000, 1000] } ],
    "children": [
      { "name": "View", "rect": { "sizeDelta": [400, 400] },
        "components": [ { "type": "Image" },
                        { "type": "ScrollRect", "content": "View/Rows", "vertical": true },
                        { "type": "RecyclingScroller", "scrollRect": "View", "spacing": 10,
                          "padding": [0, 0, 5, 5], "lookAhead": 50 } ],
        "children": [ { "name": "Rows", "rect": { "sizeDelta": [400, 0] } } ] } ]
  })";
  std::string error;
  auto t = ContentTemplate::FromText("Test/RecyclingPage", text, nullptr, error);
  ASSERT_TRUE(t) << error;
  Node* page = t->Instantiate();
  ASSERT_NE(page, nullptr);
  auto* scroller = page->Find("View")->GetComponent<RecyclingScroller>();
  ASSERT_NE(scroller, nullptr);
  EXPECT_EQ(scroller->GetScrollRect(), page->Find("View")->GetComponent<ScrollRect>());
  EXPECT_FLOAT_EQ(scroller->spacing, 10);
  EXPECT_FLOAT_EQ(scroller->padding.top, 5);
  auto* rows = page->AddComponent<Rows>();
  rows->items = Numbered(30);
  scroller->SetDataSource(rows);
  scroller->ReloadData();
  h.StepFrame();
  // 5 + n * 60 - 10 over 400 + 50 ahead: rows 0..7.
  EXPECT_EQ(scroller->LastActiveIndex(), 7);
  EXPECT_EQ(TextOf(scroller->GetCellViewAtDataIndex(7)), "Row 7");
}

}  // namespace
}  // namespace engine
