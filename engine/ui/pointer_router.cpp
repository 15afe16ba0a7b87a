/*
 * Works out where nodes lie on the screen, finds the topmost graphic under a point and hands a
 * click to the nearest enabled handler at or above it. Place resolves rectangles from the canvas
 * down, HitTest searches the canvases in the order CanvasesTopFirst gives, and ClickAt runs its
 * checks one after another, calling the handler only when they all pass. Click on a node first
 * makes sure that the pointer would reach that node's handler, then leaves the rest to ClickAt.
 * Nothing is cached between calls, so changes to the nodes count at once.
 */
#include "engine/ui/pointer_router.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

bool Draws(const Canvas& c) { return c.isActiveAndEnabled(); }

// The first raycast target under `point` in the subtree, topmost first; nested canvases
// are routed on their own.
Node* HitInSubtree(Node& node, Vector2 point, bool isCanvasRoot) {
  if (!node.activeInHierarchy()) return nullptr;
  // A nested canvas has its own entry in CanvasesTopFirst; searched here as well, it would be hit
  // at this canvas's sorting order instead of its own.
  if (!isCanvasRoot && node.GetComponent<Canvas>()) return nullptr;
  // Last child first, and children before the node's own graphics, the reverse of draw order. A
  // child is tried even where it sticks out of its parent's rectangle.
  for (int i = node.childCount() - 1; i >= 0; --i)
    if (Node* hit = HitInSubtree(*node.GetChild(i), point, false)) return hit;
  for (Graphic* g : node.GetComponents<Graphic>()) {
    if (!g->isActiveAndEnabled() || !g->raycastTarget()) continue;
    if (!CanvasGroup::EffectiveBlocksRaycasts(node)) continue;
    if (PointerRouter::ScreenRect(node).Contains(point)) return &node;
  }
  return nullptr;
}

std::string Quoted(const Node& n) { return "\"" + n.name() + "\""; }

}  // namespace

UiPlacement PointerRouter::Place(const Node& node) {
  Node* parent = node.parent();
  // A canvas outside any rectangle (a scene root, or one inside a manager object) spans
  // the screen.
  if (auto* c = node.GetComponent<Canvas>(); c && (!parent || !parent->GetComponent<RectTransform>())) {
    // Scale 1 and offset 0 stay at their defaults, so layout space and screen coincide here; the
    // canvas node's own rectangle and scale are not used.
    UiPlacement out;
    out.rect = {{0, 0}, c->size};
    out.layoutSize = c->size;
    return out;
  }
  if (!parent) return {};
  return PlaceIn(Place(*parent), node, node.GetComponent<RectTransform>());
}

UiPlacement PointerRouter::PlaceIn(const UiPlacement& p, const Node& node, const RectTransform* r) {
  // The node's own scale is passed over too, so its children are placed exactly as if they hung
  // from its parent.
  if (!r) return p;
  // Laid out in the parent's unscaled space (its rectangle from the layout origin)...
  const Vector2 ps = p.layoutSize;
  const Vector2 pmin = p.layoutMin;
  // Equal anchors leave just sizeDelta; anchors at 0 and 1 add the parent's full size.
  const Vector2 size = r->sizeDelta + Vector2::Scale(ps, r->anchorMax - r->anchorMin);
  // The pivot sits at the anchors' point matching the pivot, moved by anchoredPosition.
  const Vector2 anchorAtPivot{r->anchorMin.x + (r->anchorMax.x - r->anchorMin.x) * r->pivot.x,
                              r->anchorMin.y + (r->anchorMax.y - r->anchorMin.y) * r->pivot.y};
  // For a parent 1000 wide, with anchors and pivot at 1, an anchoredPosition of -10 and a size of
  // 100, the pivot lands at 990 and min at 990 - 100 = 890.
  const Vector2 pivotPos = pmin + Vector2::Scale(ps, anchorAtPivot) + r->anchoredPosition;
  const Vector2 min = pivotPos - Vector2::Scale(size, r->pivot);
  // ...then scaled about its pivot and mapped as the parent is.
  const Vector3 s3 = node.localScale();
  const Vector2 s{s3.x, s3.y};
  UiPlacement out;
  out.scale = Vector2::Scale(p.scale, s);
  // Chosen so that the pivot maps to the same screen point as without the node's scale. With an
  // unscaled parent, pivot 500 and scale 2, the offset is 500 - 1000 = -500, and a box from 450 to
  // 550 is drawn from 400 to 600.
  out.offset = p.ToScreen(pivotPos) - Vector2::Scale(out.scale, pivotPos);
  out.layoutMin = min;
  out.layoutSize = size;
  const Vector2 a = out.ToScreen(min), b = out.ToScreen(min + size);
  // A negative scale swaps the corners; sorting them keeps min below max, which UiRect::Contains
  // relies on.
  out.rect.min = {std::min(a.x, b.x), std::min(a.y, b.y)};
  out.rect.max = {std::max(a.x, b.x), std::max(a.y, b.y)};
  return out;
}

std::vector<Canvas*> PointerRouter::CanvasesTopFirst() {
  std::vector<Canvas*> all;
  World* w = World::Current();
  if (!w) return all;
  for (Node* root : w->roots())
    for (Canvas* c : root->GetComponentsInChildren<Canvas>(false))
      if (Draws(*c)) all.push_back(c);
  // Must come before the sort, which is stable and so keeps later canvases first among equals.
  // A(0), B(5), C(0) reverses to C, B, A and sorts to B, C, A.
  std::reverse(all.begin(), all.end());  // later ones draw over earlier ones
  std::stable_sort(all.begin(), all.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder > b->sortingOrder; });
  return all;
}

Node* PointerRouter::HitTest(Vector2 point) {
  for (Canvas* c : CanvasesTopFirst())
    if (Node* hit = HitInSubtree(*c->node(), point, true)) return hit;
  return nullptr;
}

// Leaves *handlerNode untouched when nothing is found, so callers start it at null.
PointerClickHandler* PointerRouter::HandlerFor(const Node& node, Node** handlerNode) {
  for (const Node* n = &node; n; n = n->parent()) {
    for (int i = 0; i < n->componentCount(); ++i) {
      Component* c = n->GetComponentAt(i);
      // A disabled handler is passed over and the search goes on upward.
      if (!c->isActiveAndEnabled()) continue;
      if (auto* h = dynamic_cast<PointerClickHandler*>(c)) {
        if (handlerNode) *handlerNode = const_cast<Node*>(n);
        return h;
      }
    }
  }
  return nullptr;
}

ClickResult PointerRouter::ClickAt(Vector2 point) {
  ClickResult r;
  Node* hit = HitTest(point);
  if (!hit) {
    r.reason = "nothing takes the pointer there";
    return r;
  }
  Node* handlerNode = nullptr;
  PointerClickHandler* h = HandlerFor(*hit, &handlerNode);
  if (!h) {
    r.reason = Quoted(*hit) + " takes no clicks";
    return r;
  }
  // Asked of the handler's node and not of the graphic that was hit, since the two can differ.
  if (!CanvasGroup::EffectiveInteractable(*handlerNode)) {
    r.reason = Quoted(*handlerNode) + " is not interactable (canvas group)";
    return r;
  }
  std::string why;
  if (!h->AcceptsClick(&why)) {
    r.reason = Quoted(*handlerNode) + ": " + why;
    return r;
  }
  // The result is filled in before the handler runs, and the node is not read afterwards.
  r.clicked = true;
  r.target = handlerNode;
  h->OnPointerClick();
  return r;
}

ClickResult PointerRouter::Click(Node& node) {
  ClickResult r;
  if (!node.activeInHierarchy()) {
    r.reason = Quoted(node) + " is not active";
    return r;
  }
  Canvas* canvas = node.GetComponentInParent<Canvas>();
  if (!canvas) {
    r.reason = Quoted(node) + " is on no canvas";
    return r;
  }
  if (!canvas->isActiveAndEnabled()) {
    r.reason = "the canvas " + Quoted(*canvas->node()) + " of " + Quoted(node) + " is disabled";
    return r;
  }
  Node* wanted = nullptr;
  if (!HandlerFor(node, &wanted)) {
    r.reason = Quoted(node) + " takes no clicks";
    return r;
  }
  const Vector2 at = ScreenRect(node).center();
  Node* hit = HitTest(at);
  if (!hit) {
    r.reason = Quoted(node) + " does not take the pointer (no raycast target there)";
    return r;
  }
  Node* reached = nullptr;
  HandlerFor(*hit, &reached);
  // Compares handler nodes and not the nodes hit, so a label over a button does not block it. A
  // catcher without a handler leaves reached null, which differs from wanted, known to be set by
  // now.
  if (reached != wanted) {
    r.reason = Quoted(node) + " is blocked by " + Quoted(*hit);
    return r;
  }
  return ClickAt(at);
}

Node* PointerRouter::FindInScene(std::string_view name) {
  World* w = World::Current();
  if (!w) return nullptr;
  for (Node* root : w->roots()) {
    if (root->name() == name) return root;
    if (Node* n = root->FindDeep(name)) return n;
  }
  return nullptr;
}

ClickResult PointerRouter::Click(std::string_view name) {
  Node* n = FindInScene(name);
  if (!n) {
    ClickResult r;
    r.reason = "no node named \"" + std::string(name) + "\"";
    return r;
  }
  return Click(*n);
}

}  // namespace engine
