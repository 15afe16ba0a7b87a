#pragma once
// Shapes that rays hit (the pointer through a camera, game queries). Enabled colliders of
// a world are listed in its ColliderRegistry; Physics::Raycast asks all of them for the
// nearest hit. Main loop only.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/matrix4x4.h"
#include "engine/core/world.h"

namespace engine {

class Collider;

struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Collider* collider = nullptr;
};

class Collider : public Component {
 public:
  // The nearest hit of the ray within `maxDistance`; false for none.
  virtual bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const = 0;
  int layer() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

class ColliderRegistry : public WorldService {
 public:
  explicit ColliderRegistry(World&) {}
  std::vector<Collider*> colliders;
};

struct Physics {
  // The nearest enabled collider on a layer in `layerMask`; false for none.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = 1e30f, int layerMask = -1);
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = 1e30f, int layerMask = -1);
};

}  // namespace engine
