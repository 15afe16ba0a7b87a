/*
 * Combines the group settings that reach a node by walking from the node itself up through its
 * parents. The Effective methods share that walk and store nothing: alpha is a product, so 0.5
 * under 0.5 gives 0.25, and the flags are ANDed.
 */
#include "engine/ui/canvas_group.h"

#include <algorithm>

#include "engine/core/node.h"

namespace engine {

namespace {

// Visits the enabled groups from `node` upwards until one ignores its parents.
template <typename Fn>
void ForEachGroup(const Node& node, Fn&& fn) {
  for (const Node* n = &node; n; n = n->parent()) {
    bool stop = false;
    for (CanvasGroup* g : n->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      fn(*g);
      // The group that ignores its parents still counts, as do the other groups on its node; only
      // the nodes above are skipped.
      stop = stop || g->ignoreParentGroups();
    }
    if (stop) return;
  }
}

}  // namespace

void CanvasGroup::SetAlpha(float alpha) {
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  if (alpha == alpha_) return;
  alpha_ = alpha;
  MarkNodeChanged();
}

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

}  // namespace engine
