/*
 * Builds UI nodes with their components already attached: a root with canvas and stretched
 * rectangle, or a node with a sized rectangle. Both return null when no node was created.
 */
#include "engine/ui/canvas.h"

#include "engine/core/node.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Node* Canvas::CreateRoot(const std::string& name, Vector2 size) {
  Node* n = Node::Create(name);
  if (!n) return nullptr;
  n->AddComponent<Canvas>()->size = size;
  n->AddComponent<RectTransform>()->Stretch();
  return n;
}

Node* Canvas::CreateRectNode(const std::string& name, Node* parent, Vector2 size) {
  Node* n = Node::Create(name, parent);
  if (!n) return nullptr;
  n->AddComponent<RectTransform>()->sizeDelta = size;
  return n;
}

}  // namespace engine
