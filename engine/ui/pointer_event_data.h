#pragma once
// One pointer's event as the UI handlers receive it, and the handler interfaces a
// component implements to take part (press, release, hover, drag, focus). PointerInput
// routes them; components may also hand an event on to another handler themselves.
#include "engine/core/math.h"

namespace engine {

class Node;

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

// What a ray from the pointer met: a UI element (no world point) or a 3D collider.
struct RaycastResult {
  Node* node = nullptr;
  Vector3 worldPosition;  // where the ray met the collider
  Vector3 worldNormal;
  float distance = 0;  // from the camera's near plane along the ray
  bool isValid() const { return node != nullptr; }
};

struct PointerEventData {
  int pointerId = 0;
  PointerButton button = PointerButton::Left;  // of the press
  Vector2 position;                            // now, in screen pixels (canvas units headless)
  Vector2 delta;                               // movement since the previous event of this pointer
  Vector2 pressPosition;                       // where the press began
  Vector2 scrollDelta;
  bool dragging = false;  // the drag threshold was passed during this press
  bool pressed = false;   // held down; a pointer that is not is hovering (a mouse)
  bool eligibleForClick = false;
  // A handler may turn the threshold off at press time (sliders follow at once).
  bool useDragThreshold = true;
  Node* pointerEnter = nullptr;         // the node the pointer is over
  Node* pointerPress = nullptr;         // the node that took the press
  Node* pointerDrag = nullptr;          // the node that takes the drag
  double clickTime = 0;                 // unscaled time of the last click of this pointer
  RaycastResult pointerCurrentRaycast;  // under the pointer now
  RaycastResult pointerPressRaycast;    // under the pointer at the press
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class PointerEnterHandler {
 public:
  virtual ~PointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

class PointerExitHandler {
 public:
  virtual ~PointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

// Asked at press time, before any drag: a scroll view stops its inertia here.
class InitializePotentialDragHandler {
 public:
  virtual ~InitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};

class BeginDragHandler {
 public:
  virtual ~BeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnDrag(PointerEventData& eventData) = 0;
};

class EndDragHandler {
 public:
  virtual ~EndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

class ScrollHandler {
 public:
  virtual ~ScrollHandler() = default;
  virtual void OnScroll(PointerEventData& eventData) = 0;
};

// Keyboard or controller focus.
class SelectHandler {
 public:
  virtual ~SelectHandler() = default;
  virtual void OnSelect() = 0;
};

class DeselectHandler {
 public:
  virtual ~DeselectHandler() = default;
  virtual void OnDeselect() = 0;
};

// Typed text for the focused widget.
class TextInputHandler {
 public:
  virtual ~TextInputHandler() = default;
  virtual void OnTextInput(const char* utf8) = 0;
  // Backspace, Return and the like.
  enum class Key { Backspace, Return, Escape };
  virtual void OnKey(Key key) = 0;
};

}  // namespace engine
