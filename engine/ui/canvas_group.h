#pragma once
// Group settings for a UI subtree: alpha, interactable and blocks-raycasts multiply (AND)
// down the tree from every group above a node, up to a group that ignores its parents.
#include "engine/core/component.h"

namespace engine {

class Node;

class CanvasGroup : public Cloneable<CanvasGroup> {
 public:
  float alpha() const { return alpha_; }
  void SetAlpha(float alpha);
  bool interactable() const { return interactable_; }
  void SetInteractable(bool v) { interactable_ = v; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool v) {
    if (v == ignoreParentGroups_) return;
    ignoreParentGroups_ = v;
    MarkNodeChanged();
  }

  // What a node gets from the enabled groups on it and above it.
  static float EffectiveAlpha(const Node& node);
  static bool EffectiveInteractable(const Node& node);
  static bool EffectiveBlocksRaycasts(const Node& node);

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace engine
