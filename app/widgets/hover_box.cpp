#include "app/widgets/hover_box.h"

#include <algorithm>

#include "engine/core/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/rect_transform.h"

namespace Skarnvald {

namespace {

// A widget near the screen's edge opens its box inwards: the box and what it draws around
// itself (its frame is a child) are shifted until they lie on the canvas, the top-left kept
// when the box is larger than the canvas.
void KeepOnScreen(engine::Node& box, engine::RectTransform& rect, engine::Vector2 scale) {
  // The outermost canvas above the box is the screen it is drawn on.
  engine::Node* root = nullptr;
  for (engine::Node* n = box.parent(); n; n = n->parent())
    if (n->GetComponent<engine::Canvas>()) root = n;
  if (!root) return;
  const engine::UiRect screen = engine::PointerRouter::ScreenRect(*root);
  if (screen.size().x <= 0 || screen.size().y <= 0) return;
  engine::UiRect bounds = engine::PointerRouter::ScreenRect(box);
  for (int i = 0; i < box.childCount(); ++i) {
    const engine::Node* child = box.GetChild(i);
    if (!child->activeSelf() || !child->GetComponent<engine::RectTransform>()) continue;
    const engine::UiRect r = engine::PointerRouter::ScreenRect(*child);
    bounds.min = {std::min(bounds.min.x, r.min.x), std::min(bounds.min.y, r.min.y)};
    bounds.max = {std::max(bounds.max.x, r.max.x), std::max(bounds.max.y, r.max.y)};
  }
  auto shift = [](float lo, float hi, float screenLo, float screenHi) {
    if (hi - lo > screenHi - screenLo || lo < screenLo) return screenLo - lo;
    if (hi > screenHi) return screenHi - hi;
    return 0.0f;
  };
  const float dx = shift(bounds.min.x, bounds.max.x, screen.min.x, screen.max.x);
  // Top kept: a y-up screen's top is its max.
  const float dy = -shift(-bounds.max.y, -bounds.min.y, -screen.max.y, -screen.min.y);
  rect.anchoredPosition.x += dx / scale.x;
  rect.anchoredPosition.y += dy / scale.y;
}

}  // namespace

void HoverBox::SetAnchoredPosition(engine::Vector3 pos) {
  engine::Node* n = node();
  if (!n) return;
  auto* rect = n->GetComponent<engine::RectTransform>();
  engine::Node* parent = n->parent();
  if (!rect || !parent) {
    n->SetPosition(pos);
    return;
  }
  // A box on a canvas is laid out by its rectangle: its pivot goes to the screen point.
  const engine::UiPlacement p = engine::PointerRouter::Place(*parent);
  if (p.scale.x == 0 || p.scale.y == 0) return;
  const engine::Vector2 pivotInParent{(pos.x - p.offset.x) / p.scale.x, (pos.y - p.offset.y) / p.scale.y};
  const engine::Vector2 anchorAtPivot{rect->anchorMin.x + (rect->anchorMax.x - rect->anchorMin.x) * rect->pivot.x,
                                      rect->anchorMin.y + (rect->anchorMax.y - rect->anchorMin.y) * rect->pivot.y};
  rect->anchoredPosition = pivotInParent - p.layoutMin - engine::Vector2::Scale(p.layoutSize, anchorAtPivot);
  KeepOnScreen(*n, *rect, p.scale);
}

void HoverBox::SetAnchoredPositionLocal(engine::Vector3 pos) {
  if (engine::Node* n = node()) n->SetLocalPosition(pos);
}

}  // namespace Skarnvald
