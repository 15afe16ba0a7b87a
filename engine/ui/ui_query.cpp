/*
 * Answers name lookups by testing the root before its descendants, and answers input questions by
 * requiring visibility first, then the combined canvas-group flags.
 */
#include "engine/ui/ui_query.h"

#include "engine/ui/canvas_group.h"

namespace engine {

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
