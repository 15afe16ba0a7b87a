#pragma once
// A box in the node's local space (centre and size), turned and scaled with the node.
#include "engine/scene3d/collider.h"

namespace engine {

class BoxCollider : public Cloneable<BoxCollider, Collider> {
 public:
  Vector3 center;
  Vector3 size{1, 1, 1};

  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const override;
};

}  // namespace engine
