/*
 * Turns pointer drags on a button into rotation of a model node. The button's handlers just record
 * the latest position and whether the button is held; Update then applies the movement since the
 * previous frame, so several drag events within a frame become one turn.
 */
#include "app/widgets/rotate.h"

#include "app/widgets/button_click_behaviour.h"
#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/ui/pointer_event_data.h"

namespace Skarnvald {

void Rotate::Awake() { Wire(); }

void Rotate::Wire() {
  ButtonClickBehaviour* b = button.Get();
  if (!b) return;
  // The button stores these handlers and may outlive this component, hence the weak reference.
  engine::Weak<Rotate> self(this);
  b->OnOnPointerDown = [self](engine::PointerEventData& e) {
    Rotate* me = self.Get();
    if (!me) return;
    me->lastEventPosition_ = e.position;
    const engine::Vector2 at = me->PointerPosition();
    me->_isRotating = true;
    me->_mouseReference = {at.x, at.y, 0};
  };
  b->OnOnDrag = [self](engine::PointerEventData& e) {
    if (Rotate* me = self.Get()) me->lastEventPosition_ = e.position;
  };
  b->OnOnPointerUp = [self](engine::PointerEventData&) {
    if (Rotate* me = self.Get()) me->_isRotating = false;
  };
}

void Rotate::Start() {
  _sensitivity = SENSITIVITY;
  _rotation = {0, 0, 0};
}

engine::Vector2 Rotate::PointerPosition() const { return lastEventPosition_; }

void Rotate::Update() {
  if (!_isRotating) return;
  const engine::Vector2 at = PointerPosition();
  _mouseOffset = engine::Vector3{at.x, at.y, 0} - _mouseReference;
  // 10 pixels right and 10 up give -(10 + 10) * 0.4 = -8 degrees.
  _rotation.y = -(_mouseOffset.x + _mouseOffset.y) * _sensitivity;
  if (engine::Node* holder = modelHolder.Get()) holder->Rotate(_rotation);
  // Without this, a pointer held still would keep turning the model.
  _mouseReference = {at.x, at.y, 0};
}

void Rotate::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<Rotate>("Rotate")
      .Field("button", &Rotate::button)
      .Field("modelHolder", &Rotate::modelHolder);
}

}  // namespace Skarnvald
