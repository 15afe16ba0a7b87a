#pragma once
// What tests (and the debug tools) ask of a UI tree: widgets by name, and whether a node
// is shown and takes input as a person would find it.
#include <string_view>

#include "engine/core/node.h"

namespace engine {

class UiQuery {
 public:
  // `root` itself or its first descendant of that name, inactive ones included.
  static Node* Find(const Node& root, std::string_view name);
  template <typename T>
  static T* Find(const Node& root, std::string_view name) {
    Node* n = Find(root, name);
    return n ? n->GetComponent<T>() : nullptr;
  }
  // Active in hierarchy and not faded out by its canvas groups.
  static bool IsVisible(const Node& node);
  // Visible, and the canvas groups above it let input through.
  static bool IsInteractable(const Node& node);
};

}  // namespace engine
