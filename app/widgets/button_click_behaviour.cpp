/*
 * Turns raw pointer events and the engine button's click into the button's own callbacks,
 * filtering out double clicks and drags. A press stores its start position, drags measure the
 * distance from it, and the click that follows is dropped if the finger went too far. An accepted
 * click starts a cooldown that also holds back the down and up callbacks. Drags are passed on to
 * an enclosing scroll rect, so a list still scrolls when the drag starts on a button.
 */
#include "app/widgets/button_click_behaviour.h"

#include "app/widgets/swipeable.h"
#include "engine/core/node.h"
#include "engine/ui/screen_units.h"
#include "game/helpers/util.h"

namespace Skarnvald {

namespace {

// Starts at the node itself and climbs to the root, returning the nearest match. Disabled or
// inactive components are passed over, and null means that none was found.
template <typename T>
T* FindActiveUpwards(const engine::Node* from) {
  for (const engine::Node* n = from; n; n = n->parent())
    for (T* c : n->GetComponents<T>())
      if (c->isActiveAndEnabled()) return c;
  return nullptr;
}

}  // namespace

void ButtonClickBehaviour::Raise(const std::function<void()>& slot) {
  auto copy = slot;  // the handler may replace itself
  if (copy) copy();
}

void ButtonClickBehaviour::Raise(const std::function<void(engine::PointerEventData&)>& slot,
                                 engine::PointerEventData& e) {
  auto copy = slot;
  if (copy) copy(e);
}

void ButtonClickBehaviour::Awake() {
  // Half a centimetre in pixels; a device without a density gets a usual one, so taps
  // are not all cancelled as drags.
  maxDistanceForDragAndClick_ = engine::ScreenUnits::CentimetresToPixels(MAX_DISTANCE_DRAG_CANCEL);
  // A button assigned beforehand wins; the one on the same node is just the fallback.
  if (!buttonComponent.Get()) buttonComponent = GetComponent<engine::Button>();
  engine::Button* button = buttonComponent.Get();
  if (!button) {
    Util::LogError("'buttonComponent' in ButtonClickBehaviour is unassigned in inspector.");
    return;
  }
  // The button may outlive this component, so its handler holds a weak reference and does nothing
  // once the component is gone.
  engine::Weak<ButtonClickBehaviour> self(this);
  button->onClick = [self] { engine::IfAlive(self, [](ButtonClickBehaviour& b) { b.OnClick(); }); };
}

void ButtonClickBehaviour::OnEnable() {
  // A cooldown that did not reach its end before the component was disabled would otherwise leave
  // the flag set and the button dead.
  antiDoubleClickTimerOn_ = false;
  mouseOver_ = false;
}

void ButtonClickBehaviour::isInteractable(bool value) {
  _isInteractable = value;
  if (engine::Button* b = buttonComponent.Get()) b->interactable = value;
}

engine::ScrollRect* ButtonClickBehaviour::FindParentWithActiveScrollRect() {
  // The walk up the tree happens once. Later calls return null even if the first found something,
  // so the caller must keep the first result.
  if (scrollRectSearchDone_) return nullptr;
  scrollRectSearchDone_ = true;
  return FindActiveUpwards<engine::ScrollRect>(node());
}

Swipeable* ButtonClickBehaviour::FindParentWithCustomSwipe() {
  if (customSwipeSearchDone_) return nullptr;
  customSwipeSearchDone_ = true;
  return FindActiveUpwards<Swipeable>(node());
}

void ButtonClickBehaviour::OnPointerDown(engine::PointerEventData& eventData) {
  // Each press starts with a clean slate; otherwise one long drag would block the clicks after it.
  dragThresholdExceeded_ = false;
  pointerStartPosition_ = eventData.position;
  if (!parentScrollRect_.Get()) parentScrollRect_ = FindParentWithActiveScrollRect();
  // The cooldown mutes the button callback but not the raw pointer callback, which is raised for
  // each press.
  if (CooldownTestPasses()) Raise(OnButtonDown);
  Raise(OnOnPointerDown, eventData);
}

void ButtonClickBehaviour::OnPointerUp(engine::PointerEventData& eventData) {
  if (CooldownTestPasses()) Raise(OnButtonUp);
  Raise(OnOnPointerUp, eventData);
}

// Only a hovering pointer (a mouse, nothing held) is "over" a button: a finger enters what it
// presses, and that is a press, not a hover.
void ButtonClickBehaviour::OnPointerEnter(engine::PointerEventData& eventData) {
  if (eventData.pressed || mouseOver_) return;
  mouseOver_ = true;
  mouseOverPointer_ = eventData.pointerId;
  Raise(OnMouseOverBegin);
}

void ButtonClickBehaviour::OnPointerExit(engine::PointerEventData& eventData) {
  // Sliding off a pressed button lifts it.
  if (CooldownTestPasses()) Raise(OnButtonUp);
  // A press that ends leaves the button too; the hovering pointer is still over it.
  if (!mouseOver_ || eventData.pointerId != mouseOverPointer_) return;
  mouseOver_ = false;
  Raise(OnMouseOverStop);
}

void ButtonClickBehaviour::OnDrag(engine::PointerEventData& eventData) {
  // Once exceeded it stays so until the next press: dragging away and back to the start does not
  // bring the click back.
  if (!dragThresholdExceeded_ &&
      engine::Vector2::Distance(pointerStartPosition_, eventData.position) > maxDistanceForDragAndClick_)
    dragThresholdExceeded_ = true;
  if (engine::ScrollRect* s = parentScrollRect_.Get()) s->OnDrag(eventData);
  Raise(OnOnDrag, eventData);
}

void ButtonClickBehaviour::OnBeginDrag(engine::PointerEventData& eventData) {
  if (engine::ScrollRect* s = parentScrollRect_.Get()) s->OnBeginDrag(eventData);
}

void ButtonClickBehaviour::OnEndDrag(engine::PointerEventData& eventData) {
  if (engine::ScrollRect* s = parentScrollRect_.Get()) s->OnEndDrag(eventData);
}

void ButtonClickBehaviour::OnSelect() { Raise(OnSelected); }
void ButtonClickBehaviour::OnDeselect() { Raise(OnDeselected); }

void ButtonClickBehaviour::OnClick() {
  if (!CooldownTestPasses() || dragThresholdExceeded_) return;
  // Set before the callback, so a click raised from inside the handler meets a running cooldown.
  antiDoubleClickTimerOn_ = true;
  // If the routine cannot start, nothing would clear the flag later, so it is taken back at once
  // and the click still counts.
  if (!StartRoutine(Cooldown())) antiDoubleClickTimerOn_ = false;
  Raise(OnButtonClick);
}

engine::Routine ButtonClickBehaviour::Cooldown() {
  co_await engine::Seconds(ANTI_DOUBLE_CLICK_TIMER);
  antiDoubleClickTimerOn_ = false;
}

}  // namespace Skarnvald
