/*
 * Builds the view and projection matrices afresh from the node and the public fields at each call,
 * and converts points between world, viewport and screen space. World to screen goes by way of the
 * viewport; the way back inverts the combined matrix to get a ray and follows it to the wanted
 * depth. Enabling and disabling keep the world's CameraRegistry current, which allCameras and main
 * read.
 */
#include "engine/media/camera.h"

#include <algorithm>

#include "engine/core/device_info.h"
#include "engine/core/node.h"

namespace engine {

std::vector<Camera*> Camera::cameraStack() const {
  std::vector<Camera*> out;
  // Dead overlays are left out of the result but stay in the stored stack.
  for (const auto& w : stack_)
    if (Camera* c = w.Get()) out.push_back(c);
  return out;
}

void Camera::SetCameraStack(const std::vector<Camera*>& cameras) {
  stack_.clear();
  for (Camera* c : cameras)
    if (c) stack_.emplace_back(c);
}

int Camera::pixelWidth() const { return targetTexture_ ? targetTexture_->width() : DeviceInfo::ScreenWidth(); }
int Camera::pixelHeight() const { return targetTexture_ ? targetTexture_->height() : DeviceInfo::ScreenHeight(); }

float Camera::aspect() const {
  // Zero or less means that no override is set.
  if (aspectOverride_ > 0) return aspectOverride_;
  const int w = pixelWidth(), h = pixelHeight();
  return w > 0 && h > 0 ? float(w) / float(h) : 1.0f;
}

Matrix4x4 Camera::projectionMatrix() const {
  // Keeps the planes apart when the fields are equal or swapped: near 5 and far 2 become 5 and
  // 5.001.
  const float n = std::max(nearClipPlane, 1e-4f);
  const float f = std::max(farClipPlane, n + 1e-3f);
  return orthographic ? Matrix4x4::Orthographic(orthographicSize, aspect(), n, f)
                      : Matrix4x4::Perspective(fieldOfView, aspect(), n, f);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  if (!node()) return {};
  // The scale is fixed at one, so scaling the node does not distort the view.
  return Matrix4x4::TRS(node()->position(), node()->rotation(), Vector3::one()).Inverse();
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
  const Vector4 clip = projectionMatrix() * Vector4{view.x, view.y, view.z, 1};
  // A point level with a perspective camera has w near zero; the substitute avoids dividing by it.
  const float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  // Maps -1..1 to 0..1, so 0.5 becomes 0.75. The z returned is the distance along the forward
  // axis, negative behind the camera, not the projected depth.
  return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, view.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
  return {v.x * float(pixelWidth()), v.y * float(pixelHeight()), v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
  // At least one pixel, so an empty target does not cause a division by zero.
  const float w = float(std::max(1, pixelWidth())), h = float(std::max(1, pixelHeight()));
  return {s.x / w, s.y / h, s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
  // The point at depth v.z on the ray through the viewport point: for a perspective
  // camera the ray's depth grows along its direction, so scale by the forward part.
  const Ray ray = ViewportPointToRay({v.x, v.y});
  const Vector3 forward = node() ? node()->forward() : Vector3::forward();
  const float along = Vector3::Dot(ray.direction, forward);
  // The ray starts on the near plane, so that depth is already covered. With near 0.3, a wanted
  // depth of 10 and a forward part of 0.97, t is 9.7 / 0.97 = 10.
  const float nearDepth = Vector3::Dot(ray.origin - (node() ? node()->position() : Vector3::zero()), forward);
  const float t = along > 1e-6f ? (v.z - nearDepth) / along : 0.0f;
  return ray.GetPoint(t);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

Ray Camera::ViewportPointToRay(Vector2 v) const {
  const Matrix4x4 inv = (projectionMatrix() * worldToCameraMatrix()).Inverse();
  // The reverse of the mapping in WorldToViewportPoint: 0.75 becomes 0.5.
  const float x = v.x * 2 - 1, y = v.y * 2 - 1;
  const Vector3 nearPoint = inv.MultiplyPoint({x, y, -1});
  const Vector3 farPoint = inv.MultiplyPoint({x, y, 1});
  return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(Vector2 s) const {
  const Vector3 v = ScreenToViewportPoint({s.x, s.y, 0});
  return ViewportPointToRay({v.x, v.y});
}

void Camera::OnEnable() {
  if (World* w = node()->world()) w->Service<CameraRegistry>().cameras.emplace_back(this);
}

void Camera::OnDisable() {
  if (World* w = node()->world()) {
    auto& list = w->Service<CameraRegistry>().cameras;
    // Entries of cameras that died are cleared out along with this one.
    std::erase_if(list, [this](const Weak<Camera>& c) { return !c.IsAlive() || c.Get() == this; });
  }
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  if (World* w = World::Current())
    for (const auto& c : w->Service<CameraRegistry>().cameras)
      if (Camera* cam = c.Get(); cam && cam->isActiveAndEnabled()) out.push_back(cam);
  return out;
}

Camera* Camera::main() {
  const auto cams = allCameras();
  // The render type is not looked at, so an overlay camera can be returned as well.
  for (Camera* c : cams)
    if (c->node() && c->node()->name() == "MainCamera") return c;
  return cams.empty() ? nullptr : cams.front();
}

}  // namespace engine
