#pragma once
// Lets the pointer reach 3D colliders through the camera on the same node: where no UI
// element takes the pointer, the nearest collider under it (on a layer both the camera
// and `eventMask` have) receives the pointer events, with the world-space hit point in
// the event's raycast results. Registers with the world's PointerInput while enabled.
// Pointer positions are screen pixels from the bottom left.
#include "engine/core/component.h"
#include "engine/ui/pointer_raycaster.h"

namespace engine {

class Camera;

class PhysicsRaycaster : public Cloneable<PhysicsRaycaster>, public PointerRaycaster {
 public:
  int eventMask = -1;

  bool Raycast(Vector2 screenPoint, RaycastResult& hit) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
