/*
 * Resolves a node's layout size by recursing through the parents' rectangles up to a root canvas;
 * node scales are not applied here.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/node.h"
#include "engine/ui/canvas.h"

namespace engine {

Vector2 RectTransform::size() const {
  Vector2 parentSize{0, 0};
  if (Node* n = node()) {
    if (Node* p = n->parent()) {
      if (auto* pr = p->GetComponent<RectTransform>()) parentSize = pr->size();
    } else if (auto* c = n->GetComponent<Canvas>()) {
      return c->size;
    }
  }
  return sizeDelta + Vector2::Scale(parentSize, anchorMax - anchorMin);
}

}  // namespace engine
