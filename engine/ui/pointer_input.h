#pragma once
// Pointer presses, moves, drags and releases routed over the UI as a person's finger
// would go, on top of PointerRouter's hit testing. One press (per pointer id) at a time:
//   Press(p)   the pointer enters what it is over, the nearest press handler above the hit
//              takes PointerDown (else the nearest click handler is remembered), the
//              nearest drag handler is told a drag may follow; focus moves to the nearest
//              select handler (or is dropped).
//   MoveTo(p)  hover changes (exit/enter); past the drag threshold the drag handler gets
//              BeginDrag, then Drag on every move. A drag taken by another node than the
//              press lifts the press (PointerUp) and rules the click out.
//   Release()  PointerUp to the pressed node, a click (through PointerRouter::ClickAt,
//              with its refusal reasons) when the release is over the same click handler
//              and the click is still eligible, EndDrag, then the pointer leaves (touch).
// Typed text and keys go to the focused node's TextInputHandler.
// Where no UI element takes the pointer, the registered raycasters (3D colliders) are
// asked and the nearest hit gets the same events; its world point is in the event's
// pointerCurrentRaycast / pointerPressRaycast.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/pointer_raycaster.h"
#include "engine/ui/pointer_router.h"

namespace engine {

class PointerInput : public WorldService {
 public:
  // Pixels a press must move before it counts as a drag.
  static constexpr float kDefaultDragThreshold = 10;

  explicit PointerInput(World& world);
  // The router of the current world (null without a world).
  static PointerInput* Current();

  float dragThreshold = kDefaultDragThreshold;

  // The node hit at the press (null when nothing takes the pointer there).
  static Node* Press(Vector2 point, int pointerId = 0, PointerButton button = PointerButton::Left);
  static Node* Press(const Node& node, int pointerId = 0) { return Press(CenterOf(node), pointerId); }
  static void MoveTo(Vector2 point, int pointerId = 0);
  static void MoveBy(Vector2 delta, int pointerId = 0);
  static ClickResult Release(int pointerId = 0);
  // Press and release at one point.
  static ClickResult Tap(Vector2 point);
  // Press, `steps` even moves to `to`, release; no frames in between.
  static ClickResult Drag(Vector2 from, Vector2 to, int steps = 8, PointerButton button = PointerButton::Left);
  // A pointer that moves without pressing (a mouse): enter and exit only.
  static void Hover(Vector2 point);
  static void Scroll(Vector2 point, Vector2 scrollDelta);

  static bool IsPressed(int pointerId = 0);
  // The event data of the pointer's current (or last) press.
  static const PointerEventData* EventData(int pointerId = 0);

  static Node* selected();
  static void SetSelected(Node* node);
  // False when nothing focused takes text.
  static bool TypeText(std::string_view utf8);
  static bool PressKey(TextInputHandler::Key key);

  static Vector2 CenterOf(const Node& node) { return PointerRouter::ScreenRect(node).center(); }

  // Raycasters behind the UI; a raycaster removes itself before it goes away.
  void AddRaycaster(PointerRaycaster* raycaster);
  void RemoveRaycaster(PointerRaycaster* raycaster);
  // What takes the pointer at the point: the UI first, else the nearest raycaster hit.
  RaycastResult HitAt(Vector2 point);
  // Screen pixels per pointer unit: pointer positions are canvas units of the topmost
  // canvas, which spans the screen's width (1 without a canvas).
  static float ScreenPixelsPerUnit();

 private:
  struct PointerState {
    PointerEventData data;
    bool pressed = false;
    Weak<Node> enter, press, drag;
  };

  Node* DoPress(Vector2 point, int pointerId, PointerButton button);
  void DoMove(Vector2 point, int pointerId);
  ClickResult DoRelease(int pointerId);
  void UpdateHover(PointerState& s, Node* now);
  void Sync(PointerState& s);

  std::map<int, PointerState> pointers_;
  std::vector<PointerRaycaster*> raycasters_;
  Weak<Node> selected_;
};

}  // namespace engine
