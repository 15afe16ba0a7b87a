#pragma once
// A camera as the renderer sees it: base cameras draw a frame and carry a stack of overlay
// cameras drawn over them in order; a target texture sends the picture off screen; the
// culling mask picks the node layers it draws.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/media/render_texture.h"

namespace engine {

enum class CameraRenderType { Base, Overlay };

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

 private:
  CameraRenderType renderType_ = CameraRenderType::Base;
  std::vector<Weak<Camera>> stack_;
  int cullingMask_ = -1;
  RenderTexturePtr targetTexture_;
};

}  // namespace engine
