/*
 * Turns pointer positions into hover, press, drag, click and scroll calls on the components of the
 * nodes they meet. The static functions find the current world's instance, which keeps a state for
 * each pointer id. A press picks the node that gets the press and the node that may get a drag,
 * moves decide whether the drag takes over, and the release settles the click and clears both. The
 * states hold nodes weakly, and Sync refreshes the raw pointers that handlers see. Typed text and
 * keys go by the selected node, which a press also sets.
 */
#include "engine/ui/pointer_input.h"

#include <algorithm>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/device_info.h"
#include "engine/core/node.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {

// The live components of `node` that implement I, copied first: a handler may add or
// remove components while it runs.
template <typename I>
std::vector<Weak<Component>> HandlersOn(const Node& node) {
  std::vector<Weak<Component>> out;
  for (int i = 0; i < node.componentCount(); ++i) {
    Component* c = node.GetComponentAt(i);
    // The handler interfaces are not derived from Component, so only a dynamic_cast on the live
    // object can find them.
    if (c->isActiveAndEnabled() && dynamic_cast<I*>(c)) out.emplace_back(c);
  }
  return out;
}

template <typename I>
bool Has(const Node& node) {
  return !HandlersOn<I>(node).empty();
}

// The node itself or its nearest ancestor with a live handler of I.
template <typename I>
Node* HandlerNode(Node* from) {
  for (Node* n = from; n; n = n->parent())
    if (Has<I>(*n)) return n;
  return nullptr;
}

// Tells whether at least one handler ran. Each component is looked up and checked again just
// before its call, because an earlier handler may have destroyed or disabled it; those added
// meanwhile are not called.
template <typename I, typename Fn>
bool Execute(Node* node, Fn&& fn) {
  if (!node) return false;
  bool any = false;
  for (const Weak<Component>& w : HandlersOn<I>(*node)) {
    Component* c = w.Get();
    if (!c || !c->isActiveAndEnabled()) continue;
    fn(*dynamic_cast<I*>(c));
    any = true;
  }
  return any;
}

bool IsAncestorOrSelf(const Node* ancestor, const Node* node) {
  for (const Node* n = node; n; n = n->parent())
    if (n == ancestor) return true;
  return false;
}

}  // namespace

PointerInput::PointerInput(World&) {}

PointerInput* PointerInput::Current() {
  World* w = World::Current();
  return w ? &w->Service<PointerInput>() : nullptr;
}

// The raw pointers in the event data are only a snapshot of the weak ones. Call this again after
// handlers have run, or the data may still point to a node they destroyed. It also overwrites
// whatever a handler wrote into these four fields.
void PointerInput::Sync(PointerState& s) {
  s.data.pressed = s.pressed;
  s.data.pointerEnter = s.enter.Get();
  s.data.pointerPress = s.press.Get();
  s.data.pointerDrag = s.drag.Get();
}

void PointerInput::UpdateHover(PointerState& s, Node* now) {
  Node* before = s.enter.Get();
  if (before == now) return;
  // Exit from the old node up to (not including) the first node that also holds the new
  // one; enter from the new node up to that same node.
  Node* common = nullptr;
  // Moving from C in A/B/C to D in A/D finds A: C and B get the exit, D gets the enter, and A
  // hears nothing. With no new node the common one stays null and the whole old chain gets the
  // exit.
  for (Node* n = before; n; n = n->parent())
    if (now && IsAncestorOrSelf(n, now)) {
      common = n;
      break;
    }
  s.enter = now;
  Sync(s);
  // Both chains are collected before the first handler runs, since a handler may move or destroy
  // nodes and so change the parent links.
  std::vector<Weak<Node>> exits, enters;
  for (Node* n = before; n && n != common; n = n->parent()) exits.emplace_back(n);
  for (Node* n = now; n && n != common; n = n->parent()) enters.emplace_back(n);
  for (auto& w : exits) Execute<PointerExitHandler>(w.Get(), [&](PointerExitHandler& h) { h.OnPointerExit(s.data); });
  for (auto& w : enters)
    Execute<PointerEnterHandler>(w.Get(), [&](PointerEnterHandler& h) { h.OnPointerEnter(s.data); });
}

// Null and already registered raycasters are ignored. The list does not own its entries.
void PointerInput::AddRaycaster(PointerRaycaster* raycaster) {
  if (raycaster && std::find(raycasters_.begin(), raycasters_.end(), raycaster) == raycasters_.end())
    raycasters_.push_back(raycaster);
}

void PointerInput::RemoveRaycaster(PointerRaycaster* raycaster) { std::erase(raycasters_, raycaster); }

RaycastResult PointerInput::HitAt(Vector2 point) {
  RaycastResult best;
  if (Node* ui = PointerRouter::HitTest(point)) {
    best.node = ui;
    return best;
  }
  // A copy: a raycaster may unregister while asked.
  const std::vector<PointerRaycaster*> raycasters = raycasters_;
  // Raycasters are asked in screen pixels, while pointer positions are in canvas units.
  const Vector2 pixels = point * ScreenPixelsPerUnit();
  // The strict comparison lets the raycaster registered first win when two hits are equally far.
  for (PointerRaycaster* r : raycasters) {
    RaycastResult hit;
    if (r->Raycast(pixels, hit) && hit.node && (!best.node || hit.distance < best.distance)) best = hit;
  }
  return best;
}

// Uses the first canvas from the top with a positive width: a screen of 2000 pixels over a canvas
// 1000 wide gives 2.
float PointerInput::ScreenPixelsPerUnit() {
  for (Canvas* c : PointerRouter::CanvasesTopFirst())
    if (c->size.x > 0 && DeviceInfo::ScreenWidth() > 0) return float(DeviceInfo::ScreenWidth()) / c->size.x;
  return 1;
}

Node* PointerInput::DoPress(Vector2 point, int pointerId, PointerButton button) {
  // Map entries keep their address, so this reference holds even if a handler starts another
  // pointer.
  PointerState& s = pointers_[pointerId];
  // A second press without a release first ends the old one in full, which may still click or end
  // a drag.
  if (s.pressed) DoRelease(pointerId);
  s.data.pointerCurrentRaycast = HitAt(point);
  s.data.pointerPressRaycast = s.data.pointerCurrentRaycast;
  Node* hit = s.data.pointerCurrentRaycast.node;
  s.pressed = true;
  s.data.button = button;
  s.data.pointerId = pointerId;
  s.data.delta = {0, 0};
  s.data.position = point;
  s.data.pressPosition = point;
  s.data.dragging = false;
  s.data.eligibleForClick = true;
  // Reset before the handlers run, so one that turns the threshold off does so for this press
  // only.
  s.data.useDragThreshold = true;
  UpdateHover(s, hit);

  // Focus follows the press: the nearest selectable, or none.
  Node* selectable = HandlerNode<SelectHandler>(hit);
  if (selectable != selected_.Get()) SetSelected(selectable);

  // The press goes to the nearest node that takes presses or clicks.
  Node* pressNode = nullptr;
  // A node that takes only clicks is remembered too, though it gets no PointerDown; the release
  // compares against it.
  for (Node* n = hit; n && !pressNode; n = n->parent())
    if (Has<PointerDownHandler>(*n) || Has<PointerClickHandler>(*n)) pressNode = n;
  s.press = pressNode;
  // Found separately from the press node, so a button inside a scroll view can hold the press
  // while the view waits for a drag.
  s.drag = HandlerNode<DragHandler>(hit);
  Sync(s);
  if (pressNode && Has<PointerDownHandler>(*pressNode))
    Execute<PointerDownHandler>(pressNode, [&](PointerDownHandler& h) { h.OnPointerDown(s.data); });
  Sync(s);
  Execute<InitializePotentialDragHandler>(
      s.drag.Get(), [&](InitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(s.data); });
  return hit;
}

void PointerInput::DoMove(Vector2 point, int pointerId) {
  PointerState& s = pointers_[pointerId];
  s.data.pointerId = pointerId;
  // Must come before the position is overwritten on the next line.
  s.data.delta = point - s.data.position;
  s.data.position = point;
  s.data.pointerCurrentRaycast = HitAt(point);
  UpdateHover(s, s.data.pointerCurrentRaycast.node);
  if (!s.pressed) return;
  Sync(s);
  Node* drag = s.drag.Get();
  if (!drag) return;
  if (!s.data.dragging) {
    const Vector2 moved = point - s.data.pressPosition;
    // The distance counts from the press, not from the last move, and is compared squared. At a
    // threshold of 10, a move of (6, 8) gives 100, which is not below 100, so the drag begins.
    if (s.data.useDragThreshold && moved.x * moved.x + moved.y * moved.y < dragThreshold * dragThreshold) return;
    Execute<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.OnBeginDrag(s.data); });
    // Set after the call, so OnBeginDrag still sees `dragging` as false.
    s.data.dragging = true;
  }
  Node* press = s.press.Get();
  // Clearing the press here means the release sends no second PointerUp.
  if (press && press != drag) {
    Execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(s.data); });
    s.data.eligibleForClick = false;
    s.press.Reset();
    Sync(s);
  }
  // The drag node is fetched anew, as the handlers above may have destroyed it.
  Execute<DragHandler>(s.drag.Get(), [&](DragHandler& h) { h.OnDrag(s.data); });
}

ClickResult PointerInput::DoRelease(int pointerId) {
  ClickResult result;
  // find() rather than [], so releasing an unknown pointer adds no state for it.
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end() || !it->second.pressed) {
    result.reason = "the pointer is not pressed";
    return result;
  }
  PointerState& s = it->second;
  // Cleared before any handler runs, so IsPressed() is already false inside OnPointerUp.
  s.pressed = false;
  Sync(s);
  Node* press = s.press.Get();
  Execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(s.data); });

  // Hit testing follows the PointerUp handlers, so it sees what they changed.
  Node* uiHit = PointerRouter::HitTest(s.data.position);
  const bool overUi = uiHit != nullptr;
  Node* hit = overUi ? uiHit : HitAt(s.data.position).node;
  Node* clickNode = nullptr;
  PointerClickHandler* clickHandler = hit ? PointerRouter::HandlerFor(*hit, &clickNode) : nullptr;
  // The first failing condition gives the reason. A null press means that no node took it or that
  // the node is gone by now.
  if (!s.data.eligibleForClick) {
    result.reason = "the press turned into a drag of another node";
  } else if (!press) {
    result.reason = hit ? "\"" + hit->name() + "\" takes no clicks" : "nothing takes the pointer there";
  } else if (clickNode != press) {
    result.reason = "released outside \"" + press->name() + "\"";
  } else if (overUi) {
    result = PointerRouter::ClickAt(s.data.position);
  } else if (clickHandler->AcceptsClick(&result.reason)) {
    // A 3D object: no canvas groups stand between the pointer and its handler.
    result.clicked = true;
    result.target = clickNode;
    clickHandler->OnPointerClick();
  }

  Sync(s);
  // Comes after the click, with `dragging` still true for the handler. A press that stayed under
  // the threshold gets no EndDrag.
  if (s.data.dragging) Execute<EndDragHandler>(s.drag.Get(), [&](EndDragHandler& h) { h.OnEndDrag(s.data); });
  s.data.dragging = false;
  s.press.Reset();
  s.drag.Reset();
  UpdateHover(s, nullptr);  // a lifted finger leaves what it was over
  Sync(s);
  return result;
}

Node* PointerInput::Press(Vector2 point, int pointerId, PointerButton button) {
  PointerInput* in = Current();
  return in ? in->DoPress(point, pointerId, button) : nullptr;
}

void PointerInput::MoveTo(Vector2 point, int pointerId) {
  if (PointerInput* in = Current()) in->DoMove(point, pointerId);
}

void PointerInput::MoveBy(Vector2 delta, int pointerId) {
  PointerInput* in = Current();
  if (!in) return;
  // An id not used before gets a fresh state here, and the move counts from that state's initial
  // position.
  in->DoMove(in->pointers_[pointerId].data.position + delta, pointerId);
}

ClickResult PointerInput::Release(int pointerId) {
  PointerInput* in = Current();
  if (!in) return {};
  return in->DoRelease(pointerId);
}

ClickResult PointerInput::Tap(Vector2 point) {
  Press(point);
  return Release();
}

ClickResult PointerInput::Drag(Vector2 from, Vector2 to, int steps, PointerButton button) {
  Press(from, 0, button);
  steps = std::max(1, steps);
  // Starts at 1 because the press already happened at `from`; the last step lands on `to`. From
  // (0, 0) to (80, 0) in 8 steps, the first move is 10 and already reaches the default threshold.
  for (int i = 1; i <= steps; ++i) MoveTo(Vector2::LerpUnclamped(from, to, static_cast<float>(i) / steps));
  return Release();
}

void PointerInput::Hover(Vector2 point) {
  PointerInput* in = Current();
  if (!in) return;
  // A separate id keeps hovering from disturbing the press of pointer 0.
  PointerState& s = in->pointers_[-1];
  s.data.pointerId = -1;
  s.data.delta = point - s.data.position;
  s.data.position = point;
  s.data.pointerCurrentRaycast = in->HitAt(point);
  in->UpdateHover(s, s.data.pointerCurrentRaycast.node);
}

void PointerInput::Scroll(Vector2 point, Vector2 scrollDelta) {
  PointerInput* in = Current();
  if (!in) return;
  // A scroll uses its own event data, so no pointer's state or hover changes.
  PointerEventData data;
  data.position = point;
  data.scrollDelta = scrollDelta;
  data.pointerCurrentRaycast = in->HitAt(point);
  Node* hit = data.pointerCurrentRaycast.node;
  data.pointerEnter = hit;
  Execute<ScrollHandler>(HandlerNode<ScrollHandler>(hit), [&](ScrollHandler& h) { h.OnScroll(data); });
}

bool PointerInput::IsPressed(int pointerId) {
  PointerInput* in = Current();
  if (!in) return false;
  auto it = in->pointers_.find(pointerId);
  return it != in->pointers_.end() && it->second.pressed;
}

// Null for an id without a state. The data is the live state, so later events of that pointer
// change it.
const PointerEventData* PointerInput::EventData(int pointerId) {
  PointerInput* in = Current();
  if (!in) return nullptr;
  auto it = in->pointers_.find(pointerId);
  return it == in->pointers_.end() ? nullptr : &it->second.data;
}

Node* PointerInput::selected() {
  PointerInput* in = Current();
  return in ? in->selected_.Get() : nullptr;
}

void PointerInput::SetSelected(Node* node) {
  PointerInput* in = Current();
  if (!in || in->selected_.Get() == node) return;
  Node* before = in->selected_.Get();
  // Changed before the handlers run, so selected() inside OnDeselect already gives the new node.
  in->selected_ = node;
  Execute<DeselectHandler>(before, [](DeselectHandler& h) { h.OnDeselect(); });
  Execute<SelectHandler>(node, [](SelectHandler& h) { h.OnSelect(); });
}

bool PointerInput::TypeText(std::string_view utf8) {
  // A string_view need not end in a null character, and the handler takes a C string, so the text
  // is copied.
  const std::string text(utf8);
  return Execute<TextInputHandler>(HandlerNode<TextInputHandler>(selected()),
                                   [&](TextInputHandler& h) { h.OnTextInput(text.c_str()); });
}

// Like typed text, a key goes to the selected node or its nearest ancestor that takes text; false
// if there is none.
bool PointerInput::PressKey(TextInputHandler::Key key) {
  return Execute<TextInputHandler>(HandlerNode<TextInputHandler>(selected()),
                                   [&](TextInputHandler& h) { h.OnKey(key); });
}

}  // namespace engine
