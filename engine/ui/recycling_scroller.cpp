/*
 * Shows a long vertical list while keeping nodes only for the cells near the viewport. ReloadData
 * asks the data source for the count and sizes and turns them into offsets_, sizes_ and the
 * content's height; RefreshVisible then picks the range of indices in view, moves cells outside it
 * to recycled_ and fills new ones from there before asking for more. It runs on scroll events,
 * after SetScrollPosition and from LateUpdate when position or view size has changed. active_ is
 * kept in index order without gaps, which lets the range grow at either end.
 */
#include "engine/ui/recycling_scroller.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace engine {

void RecyclingScroller::OnCloned(const CloneMap& map) { scrollRect = map.Remap(scrollRect); }

// Only stores the source; the sizes are read by ReloadData, which has to follow for the list to
// match.
void RecyclingScroller::SetDataSource(Object* owner, IRecyclingScrollerDataSource* source) {
  sourceOwner_ = owner;
  source_ = owner ? source : nullptr;
}

// source_ is a plain pointer whose lifetime is judged by its owner, so other methods go through
// here before calling it.
IRecyclingScrollerDataSource* RecyclingScroller::DataSource() const {
  return source_ && sourceOwner_.IsAlive() ? source_ : nullptr;
}

ScrollRect* RecyclingScroller::GetScrollRect() const {
  if (ScrollRect* s = scrollRect.Get()) return s;
  return GetComponent<ScrollRect>();
}

Node* RecyclingScroller::Content() const {
  ScrollRect* s = GetScrollRect();
  return s ? s->content.Get() : nullptr;
}

float RecyclingScroller::CellSize(int dataIndex) const {
  return dataIndex >= 0 && dataIndex < NumberOfCells() ? sizes_[static_cast<std::size_t>(dataIndex)] : 0.0f;
}

// An index out of range gives the nearest cell's offset, and an empty list gives the top padding.
float RecyclingScroller::CellOffset(int dataIndex) const {
  if (offsets_.empty()) return padding.top;
  dataIndex = std::clamp(dataIndex, 0, NumberOfCells() - 1);
  return offsets_[static_cast<std::size_t>(dataIndex)];
}

float RecyclingScroller::ScrollRectSize() const {
  ScrollRect* s = GetScrollRect();
  if (!s) return 0;
  // Placed as drawn: a rectangle's own size does not see the layout above a stretched parent.
  Node* view = s->viewport.Get() ? s->viewport.Get() : s->node();
  return view ? std::max(0.0f, PointerRouter::ScreenRect(*view).size().y) : 0.0f;
}

// Zero when the content is shorter than the view, so such a list stays at the top.
float RecyclingScroller::ScrollSize() const { return std::max(0.0f, contentSize_ - ScrollRectSize()); }

float RecyclingScroller::ScrollPosition() const {
  Node* c = Content();
  auto* r = c ? c->GetComponent<RectTransform>() : nullptr;
  return r ? r->anchoredPosition.y : 0.0f;
}

void RecyclingScroller::SetScrollPosition(float position) {
  Node* c = Content();
  auto* r = c ? c->GetComponent<RectTransform>() : nullptr;
  if (!r) return;
  if (ScrollRect* s = GetScrollRect()) s->StopMovement();
  r->anchoredPosition.y = std::clamp(position, 0.0f, ScrollSize());
  RefreshVisible();
}

void RecyclingScroller::JumpToDataIndex(int dataIndex) {
  if (NumberOfCells() == 0) return;
  // The position is clamped, so late cells may not reach the top edge. Ten cells of 50 without
  // gaps or padding in a view of 200 scroll by at most 300; a jump to cell 8, at 400, stops at
  // 300.
  SetScrollPosition(CellOffset(dataIndex));
}

// Null also for a valid index whose cell is not on show at the moment.
Node* RecyclingScroller::GetCellViewAtDataIndex(int dataIndex) const {
  for (const Cell& c : active_)
    if (c.index == dataIndex) return c.view.Get();
  return nullptr;
}

void RecyclingScroller::Start() {
  // A view laid out in a template lists what its data source holds once it runs.
  if (HasDataSource() && sizes_.empty()) ReloadData();
}

void RecyclingScroller::OnEnable() { Subscribe(); }

void RecyclingScroller::OnDisable() { valueChanged_.Reset(); }

void RecyclingScroller::Subscribe() {
  valueChanged_.Reset();
  if (ScrollRect* s = GetScrollRect()) {
    // Held weakly so that a late event after this component is gone does nothing.
    Weak<RecyclingScroller> self(this);
    valueChanged_ = s->onValueChanged.Add([self](Vector2) {
      if (RecyclingScroller* r = self.Get()) r->RefreshVisible();
    });
  }
}

void RecyclingScroller::ReloadData() {
  // Catches a scroll rect that was set only after OnEnable had run.
  if (!valueChanged_.active() && isActiveAndEnabled()) Subscribe();
  // Recycled before the list is cleared, so the same views can serve the new data.
  for (Cell& c : active_) Recycle(c);
  active_.clear();
  sizes_.clear();
  offsets_.clear();
  createFailed_ = false;
  IRecyclingScrollerDataSource* source = DataSource();
  const int count = source ? std::max(0, source->GetNumberOfCells(*this)) : 0;
  sizes_.reserve(static_cast<std::size_t>(count));
  offsets_.reserve(static_cast<std::size_t>(count));
  // With top padding 10, spacing 5 and sizes 40 and 60, the offsets are 10 and 55 and y ends at
  // 115, to which the bottom padding is added.
  float y = padding.top;
  for (int i = 0; i < count; ++i) {
    const float size = std::max(0.0f, source->GetCellViewSize(*this, i));
    if (i > 0) y += spacing;
    offsets_.push_back(y);
    sizes_.push_back(size);
    y += size;
  }
  contentSize_ = y + padding.bottom;

  if (ScrollRect* s = GetScrollRect()) {
    s->horizontal = false;
    Node* c = s->content.Get();
    auto* r = c ? c->GetComponent<RectTransform>() : nullptr;
    if (!r) {
      Log::Error("RecyclingScroller on " + (node() ? node()->name() : std::string("?")) +
                 ": its scroll rect has no content rectangle; set the ScrollRect's content");
      return;
    }
    // The content hangs from the view's top edge and is as tall as the list.
    r->anchorMin = {0, 1};
    r->anchorMax = {1, 1};
    r->pivot = {0.5f, 1};
    r->sizeDelta = {0, contentSize_};
    // Keeps the scroll position across a reload, pulled back if the list became shorter.
    r->anchoredPosition.y = std::clamp(r->anchoredPosition.y, 0.0f, ScrollSize());
  }
  lastPosition_ = -1;
  RefreshVisible();
}

// Refills the cells on show without asking for sizes again; changed sizes need ReloadData.
void RecyclingScroller::RefreshActiveCellViews() {
  IRecyclingScrollerDataSource* source = DataSource();
  if (!source) return;
  for (Cell& c : active_)
    if (Node* v = c.view.Get()) source->SetCellView(*this, v, c.index);
}

int RecyclingScroller::IndexAt(float offset) const {
  // The last cell whose top is at or above `offset`.
  auto it = std::upper_bound(offsets_.begin(), offsets_.end(), offset);
  if (it == offsets_.begin()) return 0;
  return static_cast<int>(it - offsets_.begin()) - 1;
}

void RecyclingScroller::PlaceCell(Node& view, int dataIndex) const {
  auto* r = view.GetComponent<RectTransform>();
  if (!r) return;
  r->anchorMin = {0, 1};
  r->anchorMax = {1, 1};
  r->pivot = {0.5f, 1};
  // The anchors span the content's width, so the paddings are taken off it. Left 20 and right 10
  // make the cell 30 narrower and shift its centre by 5, leaving 20 free on the left and 10 on the
  // right.
  r->sizeDelta = {-(padding.left + padding.right), CellSize(dataIndex)};
  r->anchoredPosition = {(padding.left - padding.right) * 0.5f, -CellOffset(dataIndex)};
}

void RecyclingScroller::Recycle(Cell& cell) {
  Node* v = cell.view.Get();
  if (!v) return;
  v->SetActive(false);
  recycled_.push_back(cell.view);
}

Node* RecyclingScroller::TakeView(IRecyclingScrollerDataSource& source) {
  // Views destroyed while spare are discarded on the way, including those still alive but already
  // being destroyed.
  while (!recycled_.empty()) {
    Weak<Node> w = recycled_.back();
    recycled_.pop_back();
    if (Node* v = w.Get(); v && !v->IsDestroying()) return v;
  }
  if (createFailed_) return nullptr;
  Node* content = Content();
  Node* made = content ? source.CreateCellView(*this, content) : nullptr;
  if (!made) {
    // Once per reload: a data source that cannot make cells shows an empty list.
    createFailed_ = true;
    Log::Error("RecyclingScroller on " + (node() ? node()->name() : std::string("?")) +
               ": the data source made no cell view");
    return nullptr;
  }
  // PlaceCell's anchors are meant relative to the content, wherever the source put the new view.
  if (made->parent() != content) made->SetParent(content, false);
  ++created_;
  return made;
}

void RecyclingScroller::RefreshVisible() {
  IRecyclingScrollerDataSource* source = DataSource();
  if (!source && source_) {
    // The owner died: nothing of the list stays on show.
    source_ = nullptr;
    for (Cell& c : active_) Recycle(c);
    active_.clear();
    sizes_.clear();
    offsets_.clear();
    contentSize_ = padding.top + padding.bottom;
    return;
  }
  const float position = ScrollPosition();
  const float view = ScrollRectSize();
  lastPosition_ = position;
  lastViewSize_ = view;
  // An empty range by default: without a source, cells or a visible height, every active cell is
  // recycled below.
  int first = 0, last = -1;
  if (source && !sizes_.empty() && view > 0) {
    first = IndexAt(position - lookAhead);
    // Cells of 50 at position 100 in a view of 100, without look-ahead, give 2 and 4; cell 4
    // starts right at the bottom edge, 200, so the range is trimmed to 2 to 3.
    last = IndexAt(position + view + lookAhead);
    // A cell that only touches the view's bottom edge is not in view.
    while (last > first && CellOffset(last) >= position + view + lookAhead) --last;
    while (first < last && CellOffset(first) + CellSize(first) <= position - lookAhead) ++first;
  }
  // Cells gone out of view go back to the spare list; dead views are dropped.
  std::erase_if(active_, [&](Cell& c) {
    if (!c.view.IsAlive()) return true;
    if (c.index >= first && c.index <= last) return false;
    Recycle(c);
    return true;
  });
  if (!source) return;
  // The kept cells stay one run of indices; a view destroyed from outside breaks the run,
  // and then every cell is filled anew.
  if (!active_.empty() && active_.back().index - active_.front().index + 1 != ActiveCellCount()) {
    // If cell 5 of 3 to 6 was destroyed, 6 - 3 + 1 is 4 but three cells remain. A view lost at
    // either end leaves no gap, and the loops below add it back.
    for (Cell& c : active_) Recycle(c);
    active_.clear();
  }
  // The view is placed, activated and listed in active_ before the source fills it, so SetCellView
  // sees its final size and can look it up by index.
  auto show = [&](int i, bool atFront) {
    Node* v = TakeView(*source);
    if (!v) return false;
    PlaceCell(*v, i);
    v->SetActive(true);
    if (atFront)
      active_.push_front({i, v});
    else
      active_.push_back({i, v});
    source->SetCellView(*this, v, i);
    return true;
  };
  if (active_.empty()) {
    for (int i = first; i <= last; ++i)
      if (!show(i, false)) return;
    return;
  }
  // Works outward from the kept cells, so stopping when no view can be had still leaves a run
  // without gaps.
  for (int i = active_.front().index - 1; i >= first; --i)
    if (!show(i, true)) return;
  for (int i = active_.back().index + 1; i <= last; ++i)
    if (!show(i, false)) return;
}

// RefreshVisible stores both compared values, so a list at rest is not refreshed every frame.
void RecyclingScroller::LateUpdate() {
  // A view that changed size, or a content moved without an event, shows other cells.
  if (ScrollPosition() != lastPosition_ || ScrollRectSize() != lastViewSize_) RefreshVisible();
}

}  // namespace engine
