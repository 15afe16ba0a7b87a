/*
 * Arranges the children of a UI node in a row, a column or grid cells, and reports the room they
 * need. Place serves both ends: with `apply` it moves the children, without it only measures, so
 * both use the same sums. LateUpdate arranges when the dirty flag is set or the hash of the
 * participating children differs from the one the last Arrange stored. The fitter measures through
 * the group on its own node and writes the result into that node's rectangle.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/core/node.h"
#include "engine/ui/rect_transform.h"

namespace engine {

bool LayoutGroup::TakesPart(const Node& child) {
  if (!child.activeSelf() || !child.GetComponent<RectTransform>()) return false;
  const auto* e = child.GetComponent<LayoutElement>();
  return !(e && e->ignoreLayout);
}

// The minimum is applied after the preferred size, so it wins when larger. A width of 50 with
// preferredWidth 80 and a scale of 2 gives 160.
Vector2 LayoutGroup::ChildSize(const Node& child) {
  const auto* r = child.GetComponent<RectTransform>();
  Vector2 size = r ? r->sizeDelta : Vector2{0, 0};
  if (const auto* e = child.GetComponent<LayoutElement>()) {
    if (e->preferredWidth >= 0) size.x = e->preferredWidth;
    if (e->preferredHeight >= 0) size.y = e->preferredHeight;
    size.x = std::max(size.x, e->minWidth);
    size.y = std::max(size.y, e->minHeight);
  }
  // The child's own scale counts: a row of entries drawn at twice their size needs twice
  // the room.
  const Vector3 s = child.localScale();
  return {size.x * std::abs(s.x), size.y * std::abs(s.y)};
}

void LayoutGroup::PlaceChild(Node& child, Vector2 topLeft, Vector2 size) {
  auto* r = child.GetComponent<RectTransform>();
  if (!r) return;
  const Vector3 s = child.localScale();
  const Vector2 unscaled{s.x != 0 ? size.x / std::abs(s.x) : size.x, s.y != 0 ? size.y / std::abs(s.y) : size.y};
  // With both anchors on the top left corner, positions count from there with y upwards, hence the
  // negated y. A 50 by 20 child with a centred pivot and topLeft (65, 4) gets anchoredPosition
  // (90, -14).
  r->anchorMin = {0, 1};
  r->anchorMax = {0, 1};
  r->sizeDelta = unscaled;
  // The scaled rectangle grows about the pivot: place the pivot so the scaled corner
  // lands on topLeft.
  r->anchoredPosition = {topLeft.x + size.x * r->pivot.x, -(topLeft.y + size.y * (1 - r->pivot.y))};
}

// Sizes are not hashed, so a child that only changes size needs SetDirty() to be arranged again.
std::uint64_t LayoutGroup::ChildrenSignature() const {
  // Which children take part, in order: a change of the set re-arranges.
  std::uint64_t h = 1469598103934665603ull;
  const Node* n = node();
  for (int i = 0; i < n->childCount(); ++i) {
    const Node* c = n->GetChild(i);
    if (!TakesPart(*c)) continue;
    h = (h ^ reinterpret_cast<std::uintptr_t>(c)) * 1099511628211ull;
  }
  return h;
}

void LayoutGroup::LateUpdate() {
  const std::uint64_t sig = ChildrenSignature();
  if (sig != signature_) dirty_ = true;
  if (!dirty_) return;
  Arrange();
}

void LayoutGroup::Arrange() {
  Place(true);
  signature_ = ChildrenSignature();
  dirty_ = false;
}

Vector2 LayoutGroup::PreferredSize() { return Place(false); }

Vector2 HorizontalLayoutGroup::Place(bool apply) {
  float x = padding.left;
  float height = 0;
  bool first = true;
  Node* n = node();
  for (int i = 0; i < n->childCount(); ++i) {
    Node* c = n->GetChild(i);
    if (!TakesPart(*c)) continue;
    // Spacing goes before each child but the first, and skipped children leave no gap.
    if (!first) x += spacing;
    first = false;
    const Vector2 size = ChildSize(*c);
    if (apply) PlaceChild(*c, {x, padding.top}, size);
    x += size.x;
    height = std::max(height, size.y);
  }
  return {x + padding.right, padding.top + height + padding.bottom};
}

Vector2 VerticalLayoutGroup::Place(bool apply) {
  float y = padding.top;
  float width = 0;
  bool first = true;
  Node* n = node();
  for (int i = 0; i < n->childCount(); ++i) {
    Node* c = n->GetChild(i);
    if (!TakesPart(*c)) continue;
    if (!first) y += spacing;
    first = false;
    const Vector2 size = ChildSize(*c);
    if (apply) PlaceChild(*c, {padding.left, y}, size);
    y += size.y;
    width = std::max(width, size.x);
  }
  return {padding.left + width + padding.right, y + padding.bottom};
}

Vector2 GridLayoutGroup::Place(bool apply) {
  int columns = constraintCount;
  if (columns <= 0) {
    const auto* r = node()->GetComponent<RectTransform>();
    const float inner = (r ? r->size().x : 0) - padding.left - padding.right;
    // n cells need n - 1 gaps, so one gap is added before dividing: 300 inside with cells of 100
    // and gaps of 10 gives 310 / 110, so 2 columns. At least one column keeps the divisions below
    // valid.
    columns = std::max(1, int(std::floor((inner + spacing.x) / std::max(1.0f, cellSize.x + spacing.x))));
  }
  int index = 0;
  Node* n = node();
  for (int i = 0; i < n->childCount(); ++i) {
    Node* c = n->GetChild(i);
    if (!TakesPart(*c)) continue;
    const int col = index % columns, row = index / columns;
    const Vector3 s = c->localScale();
    // PlaceChild divides by the scale again, so sizeDelta ends up as cellSize whatever the child's
    // non-zero scale.
    if (apply)
      PlaceChild(
          *c,
          {padding.left + float(col) * (cellSize.x + spacing.x), padding.top + float(row) * (cellSize.y + spacing.y)},
          {cellSize.x * std::abs(s.x), cellSize.y * std::abs(s.y)});
    ++index;
  }
  const int used = std::min(index, columns);
  // Rounds up: 3 children in 2 columns take 2 rows.
  const int rows = (index + columns - 1) / columns;
  auto span = [](int count, float cell, float gap) {
    return count > 0 ? float(count) * cell + float(count - 1) * gap : 0.0f;
  };
  return {padding.left + span(used, cellSize.x, spacing.x) + padding.right,
          padding.top + span(rows, cellSize.y, spacing.y) + padding.bottom};
}

void ContentSizeFitter::Fit() {
  auto* r = node()->GetComponent<RectTransform>();
  auto* group = node()->GetComponent<LayoutGroup>();
  if (!r || !group) return;
  const Vector2 size = group->PreferredSize();
  // Only a rectangle that does not stretch on an axis can take a size on it.
  if (horizontalFit == FitMode::PreferredSize) r->sizeDelta.x = size.x - (r->size().x - r->sizeDelta.x);
  // size() less sizeDelta is the share that comes from the anchors; taking it off leaves the
  // preferred size as the total.
  if (verticalFit == FitMode::PreferredSize) r->sizeDelta.y = size.y - (r->size().y - r->sizeDelta.y);
}

}  // namespace engine
