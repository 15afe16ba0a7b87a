#pragma once
// A scroll view: a content rectangle moved by drags inside a viewport, with inertia after
// release (the velocity decays by `decelerationRate` per second) and elastic edges
// (dragging past an edge stretches with resistance, and the content springs back within
// about `elasticity` seconds), clamped edges or none. Mouse-wheel scrolling moves it by
// `scrollSensitivity` per wheel unit. Its drag callbacks are virtual, so a derived view
// can add to them.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/ui_event.h"

namespace engine {

class ScrollRect : public Cloneable<ScrollRect>,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Weak<Node> content;
  // The visible area; its own node when unset.
  Weak<Node> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 1;

  // Content position changes (the normalized position).
  UiEvent<Vector2> onValueChanged;

  Vector2 velocity() const { return velocity_; }
  void SetVelocity(Vector2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {0, 0}; }
  bool dragging() const { return dragging_; }

  // 0 at the bottom (left), 1 at the top (right); 0.5 when the content fits.
  float verticalNormalizedPosition() const { return NormalizedPosition(1); }
  void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(1, value); }
  float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
  void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(0, value); }

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnScroll(PointerEventData& eventData) override;

  // How far the content must move (with `delta` applied) to sit inside the viewport.
  Vector2 CalculateOffset(Vector2 delta) const;
  // The resistance of an elastic edge: the stretch shown for `overStretching` beyond it.
  static float RubberDelta(float overStretching, float viewSize);
  // A critically damped spring step towards `target`.
  static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float deltaTime);

  void OnCloned(const CloneMap& map) override {
    content = map.Remap(content);
    viewport = map.Remap(viewport);
  }

 protected:
  void OnDisable() override;
  void LateUpdate() override;

 private:
  float NormalizedPosition(int axis) const;
  void SetNormalizedPosition(int axis, float value);
  Node* ViewNode() const;
  Vector2 ContentPosition() const;
  void SetContentPosition(Vector2 position);
  UiRect ContentBounds() const;
  UiRect ViewBounds() const;

  Vector2 velocity_;
  Vector2 pointerStart_;
  Vector2 contentStart_;
  Vector2 prevPosition_;
  bool hasPrev_ = false;
  bool dragging_ = false;
  bool scrolling_ = false;
};

}  // namespace engine
