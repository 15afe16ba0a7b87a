#pragma once
// Pointer routing over every canvas of the world, as a person's pointer would go:
// canvases in draw order (higher sorting order on top; among equals, the later one), and
// within a canvas later siblings over earlier ones. The topmost raycast-target graphic
// under the point takes the pointer, unless its canvas groups let rays through; the click
// goes to the nearest click handler on it or above it.
//
// Headless tests click a widget by name; a refused click says why ("blocked by
// \"Modal Background\"", "not interactable", ...), and nothing is clicked.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/node.h"

namespace engine {

class Canvas;
class RectTransform;
class PointerClickHandler;

// A rectangle on the screen, in canvas units, origin at the bottom left.
struct UiRect {
  Vector2 min;
  Vector2 max;
  Vector2 size() const { return max - min; }
  Vector2 center() const { return (min + max) * 0.5f; }
  bool Contains(Vector2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// Where a node is drawn: its rectangle on the screen and the mapping of its layout space
// (the space its children's rectangles resolve in) to the screen, the nodes' scales
// applied about their pivots.
struct UiPlacement {
  UiRect rect;
  Vector2 scale{1, 1};   // screen units per layout unit
  Vector2 offset{0, 0};  // screen point of the layout origin
  Vector2 layoutMin;     // the rectangle in its own layout space (what children anchor to)
  Vector2 layoutSize;
  Vector2 ToScreen(Vector2 layout) const { return offset + Vector2::Scale(scale, layout); }
};

struct ClickResult {
  bool clicked = false;
  std::string reason;      // why it was refused; empty when clicked
  Node* target = nullptr;  // the node whose handler took the click
  explicit operator bool() const { return clicked; }
};

class PointerRouter {
 public:
  // The node's rectangle from its anchors up to its canvas, scaled as drawn; a node
  // without a rectangle takes its parent's.
  static UiRect ScreenRect(const Node& node) { return Place(node).rect; }
  static UiPlacement Place(const Node& node);
  // The placement of `node` (whose rectangle is `rect`, null for none) under a parent
  // placed at `parent`: Place without walking up again, for drawing top down.
  static UiPlacement PlaceIn(const UiPlacement& parent, const Node& node, const RectTransform* rect);
  // The canvases that draw now, topmost first.
  static std::vector<Canvas*> CanvasesTopFirst();
  // The node whose graphic takes the pointer at `point`; null when none does.
  static Node* HitTest(Vector2 point);
  // The click handler a click on `node` reaches (itself or its nearest ancestor).
  static PointerClickHandler* HandlerFor(const Node& node, Node** handlerNode = nullptr);

  static ClickResult ClickAt(Vector2 point);
  // Clicks the middle of the node's rectangle, if the pointer would reach it there.
  static ClickResult Click(Node& node);
  // The first node of that name in the world's scene (inactive ones included).
  static ClickResult Click(std::string_view name);
  static Node* FindInScene(std::string_view name);
};

}  // namespace engine
