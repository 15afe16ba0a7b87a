#include "app/widgets/hover_box.h"

#include "engine/core/node.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/rect_transform.h"

namespace Skarnvald {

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
}

void HoverBox::SetAnchoredPositionLocal(engine::Vector3 pos) {
  if (engine::Node* n = node()) n->SetLocalPosition(pos);
}

}  // namespace Skarnvald
