/*
 * Tests a ray against a box by carrying the ray into the node's local space, where the box is
 * axis-aligned, and intersecting the three slabs between opposite faces. The latest entry and
 * earliest exit decide the hit, and `hit` is written only on success.
 */
#include "engine/scene3d/box_collider.h"

#include <cmath>
#include <utility>

#include "engine/core/node.h"

namespace engine {

bool BoxCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  if (!node()) return false;
  const Matrix4x4 toWorld = Matrix4x4::TRS(node()->position(), node()->rotation(), node()->lossyScale());
  const Matrix4x4 toLocal = toWorld.Inverse();
  const Vector3 o = toLocal.MultiplyPoint3x4(ray.origin);
  const Vector3 d = toLocal.MultiplyVector(ray.direction);
  const Vector3 lo = center - size * 0.5f, hi = center + size * 0.5f;
  // Slabs: the ray parameter here is the world distance, since d is the world unit
  // direction carried into local space.
  float tNear = -1e30f, tFar = 1e30f;
  int axis = -1;
  float sign = 0;
  const float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z}, los[3] = {lo.x, lo.y, lo.z},
              his[3] = {hi.x, hi.y, hi.z};
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to a slab would divide by almost zero; it misses unless its origin already
    // lies between the two faces.
    if (std::fabs(ds[i]) < 1e-12f) {
      if (os[i] < los[i] || os[i] > his[i]) return false;
      continue;
    }
    // For a unit box at the origin and a ray from z = -5 along +z, this gives 4.5 and 5.5:
    // distance 4.5, normal -z. A swap means entry through the high face, so the sign turns
    // positive.
    float t1 = (los[i] - os[i]) / ds[i], t2 = (his[i] - os[i]) / ds[i];
    float s = -1;
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1;
    }
    if (t1 > tNear) {
      tNear = t1;
      axis = i;
      sign = s;
    }
    tFar = std::min(tFar, t2);
    if (tNear > tFar) return false;
  }
  if (tFar < 0) return false;
  const bool inside = tNear < 0;
  const float t = inside ? 0.0f : tNear;
  if (t > maxDistance) return false;
  hit.distance = t;
  hit.point = ray.GetPoint(t);
  Vector3 n;
  if (axis == 0) n.x = sign;
  if (axis == 1) n.y = sign;
  if (axis == 2) n.z = sign;
  hit.normal = inside ? -ray.direction : toWorld.MultiplyVector(n).normalized();
  hit.collider = const_cast<BoxCollider*>(this);
  return true;
}

}  // namespace engine
