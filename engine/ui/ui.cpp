// Small behaviour of the UI components.
#include <algorithm>

#include "engine/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_query.h"

namespace engine {

namespace {

// Visits the enabled groups from `node` upwards until one ignores its parents.
template <typename Fn>
void ForEachGroup(const Node& node, Fn&& fn) {
  // The walk starts at the node itself, so a group on the queried node counts as well as those on
  // its ancestors.
  for (const Node* n = &node; n; n = n->parent()) {
    bool stop = false;
    for (CanvasGroup* g : n->GetComponents<CanvasGroup>()) {
      // Skipping comes before the ignore flag is read, so a disabled group can neither contribute
      // nor cut the walk short.
      if (!g->enabled()) continue;
      fn(*g);
      // The flag is only acted on after the inner loop, so other enabled groups on the same node
      // are still visited.
      stop = stop || g->ignoreParentGroups();
    }
    if (stop) return;
  }
}

}  // namespace

// Recurses up the tree: each size is sizeDelta plus the anchor span's share of the parent's size.
// A 1000x500 parent with anchors (0,0) to (0.5,1) and sizeDelta (-20,0) gives 480x500. A parent
// without a RectTransform counts as zero, leaving sizeDelta alone.
Vector2 RectTransform::size() const {
  Vector2 parentSize{0, 0};
  if (Node* n = node()) {
    if (Node* p = n->parent()) {
      if (auto* pr = p->GetComponent<RectTransform>()) parentSize = pr->size();
    } else if (auto* c = n->GetComponent<Canvas>()) {
      // Reached only on a node without a parent, which ends the recursion; the rect's own anchors
      // and sizeDelta are not consulted here.
      return c->size;
    }
  }
  return sizeDelta + Vector2::Scale(parentSize, anchorMax - anchorMin);
}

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

// Clamping keeps every factor in 0 to 1, so multiplying groups together can only fade a node
// further.
void CanvasGroup::SetAlpha(float alpha) { alpha_ = std::clamp(alpha, 0.0f, 1.0f); }

float CanvasGroup::EffectiveAlpha(const Node& node) {
  float a = 1;
  ForEachGroup(node, [&](const CanvasGroup& g) { a *= g.alpha(); });
  return a;
}

bool CanvasGroup::EffectiveInteractable(const Node& node) {
  bool v = true;
  ForEachGroup(node, [&](const CanvasGroup& g) { v = v && g.interactable(); });
  return v;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const Node& node) {
  bool v = true;
  ForEachGroup(node, [&](const CanvasGroup& g) { v = v && g.blocksRaycasts(); });
  return v;
}

// A graphic without a node reports 0, which also makes it invisible below.
float Graphic::EffectiveAlpha() const { return node() ? color_.a * CanvasGroup::EffectiveAlpha(*node()) : 0.0f; }

bool Graphic::IsVisible() const { return isActiveAndEnabled() && EffectiveAlpha() > 0.0f; }

void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

Node* UiQuery::Find(const Node& root, std::string_view name) {
  if (root.name() == name) return const_cast<Node*>(&root);
  return root.FindDeep(name);
}

bool UiQuery::IsVisible(const Node& node) {
  return node.activeInHierarchy() && CanvasGroup::EffectiveAlpha(node) > 0.0f;
}

bool UiQuery::IsInteractable(const Node& node) {
  return IsVisible(node) && CanvasGroup::EffectiveInteractable(node) && CanvasGroup::EffectiveBlocksRaycasts(node);
}

}  // namespace engine
