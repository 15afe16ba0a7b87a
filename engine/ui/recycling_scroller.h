#pragma once
// A vertical list that keeps only the cells in view alive. It sits beside a ScrollRect
// (on its own node unless `scrollRect` is set) and lays the data source's cells out under
// the scroll rect's content from the top; a cell that scrolls out of view is hidden and
// kept, and the next cell that scrolls in reuses it (SetCellView fills it with its new
// index). So a list of ten thousand entries holds only the dozen views that fit, and
// scrolling far costs no creation. Drags and the wheel come from the scroll rect.
//
// The scroll position is the distance scrolled from the top (0 at the first cell). The
// content's height is the sum of the cells' sizes, the spacing between them and the
// padding. The data source is asked again on ReloadData; until then the scroller trusts the
// counts and sizes it read. A data source that dies is dropped (the list empties).
// Main thread only.
#include <deque>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/layout_group.h"

namespace engine {

class Node;
class RecyclingScroller;
class ScrollRect;

class IRecyclingScrollerDataSource {
 public:
  virtual ~IRecyclingScrollerDataSource() = default;
  virtual int GetNumberOfCells(RecyclingScroller& scroller) = 0;
  // The height of the cell at `dataIndex`.
  virtual float GetCellViewSize(RecyclingScroller& scroller, int dataIndex) = 0;
  // A new cell view under `parent` (the scroller's content); the scroller keeps it.
  virtual Node* CreateCellView(RecyclingScroller& scroller, Node* parent) = 0;
  // Shows the data at `dataIndex` in `cell` (a new one or one that showed another index).
  virtual void SetCellView(RecyclingScroller& scroller, Node* cell, int dataIndex) = 0;
};

class RecyclingScroller : public Cloneable<RecyclingScroller> {
 public:
  // The scroll rect that moves the content; the one on this node when unset.
  Weak<ScrollRect> scrollRect;
  float spacing = 0;
  // Top and bottom count; left and right inset the cells.
  LayoutPadding padding;
  // Pixels beyond each edge of the view whose cells are kept alive too.
  float lookAhead = 0;

  // `source` lives as long as `owner` (usually the component that is the data source).
  void SetDataSource(Object* owner, IRecyclingScrollerDataSource* source);
  template <typename T>
  void SetDataSource(T* source) {
    SetDataSource(source, source);
  }
  bool HasDataSource() const { return DataSource() != nullptr; }
  IRecyclingScrollerDataSource* DataSource() const;

  // Reads the count and the sizes again, keeps the scroll position where it still fits
  // and fills every shown cell anew.
  void ReloadData();
  // Fills the shown cells again without asking for counts or sizes.
  void RefreshActiveCellViews();

  int NumberOfCells() const { return static_cast<int>(sizes_.size()); }
  // The size read for `dataIndex` (0 outside the list).
  float CellSize(int dataIndex) const;
  // The top of the cell at `dataIndex` below the content's top.
  float CellOffset(int dataIndex) const;
  float ContentSize() const { return contentSize_; }
  // The height of the view the cells scroll through.
  float ScrollRectSize() const;
  // The furthest the list scrolls: content minus view, at least 0.
  float ScrollSize() const;
  float ScrollPosition() const;
  // Moves the content; clamped to [0, ScrollSize()].
  void SetScrollPosition(float position);
  // Scrolls so that the cell at `dataIndex` stands at the top (as far as the list allows).
  void JumpToDataIndex(int dataIndex);

  // The shown cells and the hidden ones kept for reuse.
  int ActiveCellCount() const { return static_cast<int>(active_.size()); }
  int RecycledCellCount() const { return static_cast<int>(recycled_.size()); }
  // Cell views created so far.
  int CreatedCellCount() const { return created_; }
  int FirstActiveIndex() const { return active_.empty() ? -1 : active_.front().index; }
  int LastActiveIndex() const { return active_.empty() ? -1 : active_.back().index; }
  // The shown view of `dataIndex`, or null.
  Node* GetCellViewAtDataIndex(int dataIndex) const;

  ScrollRect* GetScrollRect() const;
  Node* Content() const;

  void OnCloned(const CloneMap& map) override;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  struct Cell {
    int index;
    Weak<Node> view;
  };
  void Subscribe();
  void RefreshVisible();
  void PlaceCell(Node& view, int dataIndex) const;
  void Recycle(Cell& cell);
  Node* TakeView(IRecyclingScrollerDataSource& source);
  int IndexAt(float offset) const;

  Weak<Object> sourceOwner_;
  IRecyclingScrollerDataSource* source_ = nullptr;
  std::vector<float> sizes_;
  std::vector<float> offsets_;
  float contentSize_ = 0;
  std::deque<Cell> active_;
  std::vector<Weak<Node>> recycled_;
  int created_ = 0;
  bool createFailed_ = false;
  float lastPosition_ = -1;
  float lastViewSize_ = -1;
  Subscription valueChanged_;
};

}  // namespace engine
