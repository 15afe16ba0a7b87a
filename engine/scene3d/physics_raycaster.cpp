/*
 * Turns a pointer position into a physics ray from the camera on the same node and hands the
 * nearest hit back in the pointer system's own result type.
 */
#include "engine/scene3d/physics_raycaster.h"

#include "engine/core/node.h"
#include "engine/media/camera.h"
#include "engine/scene3d/collider.h"
#include "engine/ui/pointer_input.h"

namespace engine {

bool PhysicsRaycaster::Raycast(Vector2 screenPoint, RaycastResult& hit) {
  Camera* camera = GetComponent<Camera>();
  if (!camera || !camera->isActiveAndEnabled()) return false;
  const int w = camera->pixelWidth(), h = camera->pixelHeight();
  if (screenPoint.x < 0 || screenPoint.y < 0 || screenPoint.x > float(w) || screenPoint.y > float(h)) return false;
  const Ray ray = camera->ScreenPointToRay(screenPoint);
  RaycastHit physicsHit;
  // The distance between the clip planes, measured along the ray and not along the camera's
  // forward axis.
  const float reach = camera->farClipPlane - camera->nearClipPlane;
  // A layer must be in both masks. On a miss, hit stays as the caller passed it.
  if (!Physics::Raycast(ray, physicsHit, reach, camera->cullingMask() & eventMask)) return false;
  hit.node = physicsHit.collider->node();
  hit.worldPosition = physicsHit.point;
  hit.worldNormal = physicsHit.normal;
  hit.distance = physicsHit.distance;
  return true;
}

void PhysicsRaycaster::OnEnable() { node()->world()->Service<PointerInput>().AddRaycaster(this); }

void PhysicsRaycaster::OnDisable() { node()->world()->Service<PointerInput>().RemoveRaycaster(this); }

}  // namespace engine
