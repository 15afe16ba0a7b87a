#pragma once
// Drag to turn: while its button is held, pointer movement turns the model holder about
// its vertical axis, 0.4 degrees per pixel (rightwards and upwards turn it the negative way).
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Node;
}

namespace Skarnvald {

class ButtonClickBehaviour;

class Rotate : public engine::Cloneable<Rotate> {
 public:
  static constexpr float SENSITIVITY = 0.4f;

  engine::Weak<ButtonClickBehaviour> button;
  engine::Weak<engine::Node> modelHolder;

  float _sensitivity = SENSITIVITY;
  engine::Vector3 _mouseReference, _mouseOffset, _rotation;
  bool _isRotating = false;

  // Where the pointer is: the last pointer event of the held button (press and drags).
  engine::Vector2 PointerPosition() const;

  // Takes the button's press, drag and release (Awake does it; again after the button changed).
  void Wire();

  static void RegisterComponentType();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  engine::Vector2 lastEventPosition_;
};

}  // namespace Skarnvald
