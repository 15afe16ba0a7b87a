#pragma once
// A camera as the renderer sees it: base cameras draw a frame and carry a stack of overlay
// cameras drawn over them in order; a target texture sends the picture off screen; the
// culling mask picks the node layers it draws.
//
// Projection: perspective (vertical field of view) or orthographic (half height), over the
// aspect of what it draws into: the target texture's, else the screen's (DeviceInfo, the
// same source the camera manager samples). Screen points are pixels from the bottom left,
// with z the distance in front of the camera along its forward axis; viewport points are
// the same over 0..1. Main loop only.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/enum_table.h"
#include "engine/core/math.h"
#include "engine/core/matrix4x4.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/media/render_texture.h"

namespace engine {

enum class CameraRenderType { Base, Overlay };
// What the camera draws first: the skybox, a plain colour, only a fresh depth buffer, or
// nothing (overlays keep what is under them).
enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
inline constexpr EnumEntry<CameraClearFlags> kCameraClearFlagsEntries[] = {
    SKV_ENUM_ENTRY(CameraClearFlags, Skybox), SKV_ENUM_ENTRY(CameraClearFlags, SolidColor),
    SKV_ENUM_ENTRY(CameraClearFlags, Depth), SKV_ENUM_ENTRY(CameraClearFlags, Nothing)};
constexpr std::span<const EnumEntry<CameraClearFlags>> EnumEntries(CameraClearFlags) {
  return kCameraClearFlagsEntries;
}

class Camera : public Cloneable<Camera> {
 public:
  CameraRenderType renderType() const { return renderType_; }
  void SetRenderType(CameraRenderType type) { renderType_ = type; }

  // The overlays of a base camera that are still alive, in drawing order.
  std::vector<Camera*> cameraStack() const;
  void SetCameraStack(const std::vector<Camera*>& cameras);
  void ClearCameraStack() { stack_.clear(); }

  int cullingMask() const { return cullingMask_; }
  void SetCullingMask(int mask) { cullingMask_ = mask; }
  bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask_ & (1 << layer)) != 0; }

  const RenderTexturePtr& targetTexture() const { return targetTexture_; }
  void SetTargetTexture(RenderTexturePtr texture) { targetTexture_ = std::move(texture); }

  float fieldOfView = 60;
  float orthographicSize = 5;
  bool orthographic = false;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  // Among base cameras, lower depth draws first.
  float depth = 0;
  bool allowHDR = false;

  // --- projection
  int pixelWidth() const;
  int pixelHeight() const;
  // Width over height of what the camera draws into, unless set explicitly.
  float aspect() const;
  void SetAspect(float aspect) { aspectOverride_ = aspect; }
  void ResetAspect() { aspectOverride_ = 0; }
  Matrix4x4 projectionMatrix() const;
  Matrix4x4 worldToCameraMatrix() const;  // world to camera space (+Z forward)

  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  // From the near plane through the point, in world space.
  Ray ViewportPointToRay(Vector2 viewport) const;
  Ray ScreenPointToRay(Vector2 screen) const;

  // The enabled cameras of the current world, in the order they were enabled.
  static std::vector<Camera*> allCameras();
  // The first enabled camera whose node is tagged "MainCamera" by name, else the first.
  static Camera* main();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  CameraRenderType renderType_ = CameraRenderType::Base;
  std::vector<Weak<Camera>> stack_;
  int cullingMask_ = -1;
  RenderTexturePtr targetTexture_;
  float aspectOverride_ = 0;
};

// The enabled cameras of one world.
class CameraRegistry : public WorldService {
 public:
  explicit CameraRegistry(World&) {}
  std::vector<Weak<Camera>> cameras;
};

}  // namespace engine
