#pragma once
// Root of a UI tree: the reference size its rectangles resolve against and the draw order
// among canvases.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Node;

class Canvas : public Cloneable<Canvas> {
 public:
  Vector2 size{1080, 1920};
  int sortingOrder = 0;

  // A new root node with a canvas and a stretched rectangle.
  static Node* CreateRoot(const std::string& name, Vector2 size = {1080, 1920});
  // A new UI node (with a rectangle) under `parent`.
  static Node* CreateRectNode(const std::string& name, Node* parent, Vector2 size = {100, 100});
};

}  // namespace engine
