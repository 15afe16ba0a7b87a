#pragma once
// Immediate horizontal placement of a help widget within its parent.
#include "engine/core/node.h"
#include "engine/ui/rect_transform.h"

namespace Skarnvald {

inline void PlaceHelpWidgetAtX(engine::Node* node, float x) {
  if (!node) return;
  if (auto* rect = node->GetComponent<engine::RectTransform>()) {
    rect->anchoredPosition.x = x;
    return;
  }
  engine::Vector3 p = node->localPosition();
  p.x = x;
  node->SetLocalPosition(p);
}

}  // namespace Skarnvald
