#pragma once
// Automatic layout of a UI node's children: horizontal rows, vertical columns and grids,
// with per-child size hints (LayoutElement) and rectangles that take their content's size
// (ContentSizeFitter).
//
// A group arranges its active children (those without ignoreLayout) once, in the
// LateUpdate of the frame after a change: being enabled, SetDirty(), a child added,
// removed, shown or hidden. Nothing is arranged while the group is disabled, so a caller
// that enables a group for one frame and disables it again gets one arrangement. Children
// are placed from the top left of the group's rectangle (inside its padding), their
// anchors and pivots moved to the top left. Main thread only.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Node;
class RectTransform;

// Size hints a layout group reads from a child; a negative value means "not set" (the
// child's current size counts).
class LayoutElement : public Cloneable<LayoutElement> {
 public:
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
};

struct LayoutPadding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Cloneable<LayoutGroup> {
 public:
  LayoutPadding padding;

  // Asks for an arrangement in this frame's LateUpdate (when enabled).
  void SetDirty() { dirty_ = true; }
  bool dirty() const { return dirty_; }
  // Arranges the children now, whatever the flag says.
  void Arrange();
  // The size the children take with the padding (what a ContentSizeFitter reads).
  Vector2 PreferredSize();

  // A child's size as a layout sees it: its LayoutElement's preferred (at least its
  // minimum) size, else its current rectangle.
  static Vector2 ChildSize(const Node& child);
  // True for an active child that takes part (has a rectangle, no ignoreLayout).
  static bool TakesPart(const Node& child);

 protected:
  void OnEnable() override { dirty_ = true; }
  void LateUpdate() override;
  // Places each taking-part child and returns the occupied size (padding included).
  virtual Vector2 Place(bool apply) {
    (void)apply;
    return {padding.left + padding.right, padding.top + padding.bottom};
  }
  // Puts a child's top-left corner at `topLeft` (x right, y down from the group's top
  // left corner) with the given size.
  static void PlaceChild(Node& child, Vector2 topLeft, Vector2 size);

 private:
  std::uint64_t ChildrenSignature() const;
  bool dirty_ = true;
  std::uint64_t signature_ = 0;
};

// Children in one row, left to right.
class HorizontalLayoutGroup : public Cloneable<HorizontalLayoutGroup, LayoutGroup> {
 public:
  float spacing = 0;

 protected:
  Vector2 Place(bool apply) override;
};

// Children in one column, top to bottom.
class VerticalLayoutGroup : public Cloneable<VerticalLayoutGroup, LayoutGroup> {
 public:
  float spacing = 0;

 protected:
  Vector2 Place(bool apply) override;
};

// Children in cells of one size, row by row; with constraintCount > 0 each row holds that
// many cells, else as many as fit the group's width (at least one).
class GridLayoutGroup : public Cloneable<GridLayoutGroup, LayoutGroup> {
 public:
  Vector2 cellSize{100, 100};
  Vector2 spacing{0, 0};
  int constraintCount = 0;

 protected:
  Vector2 Place(bool apply) override;
};

// Sets its rectangle's size to the preferred size of the layout group on the same node
// (per axis, when that axis is fitted), in LateUpdate after the group arranged.
class ContentSizeFitter : public Cloneable<ContentSizeFitter> {
 public:
  enum class FitMode { Unconstrained, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  // Fits the rectangle now.
  void Fit();

 protected:
  void LateUpdate() override { Fit(); }
};

}  // namespace engine
