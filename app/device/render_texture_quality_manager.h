#pragma once
// Off-screen textures for cameras that draw models inside the interface. A requester
// hands over a request (camera and image); the texture gets the image's pixel size on the
// current screen (reduced by the render scale when the configuration says so), is kept up
// to date on screen changes (and tier changes, when tied to the render scale), and is
// freed by Release.
#include <memory>
#include <vector>

#include "app/device/sub_quality_manager.h"
#include "engine/core/object.h"
#include "engine/media/camera.h"
#include "engine/media/render_texture.h"
#include "engine/ui/raw_image.h"

namespace Skarnvald {

class RenderTextureQualityManager : public SubQualityManager {
 public:
  class RenderTextureRequestInfo {
   public:
    RenderTextureRequestInfo(engine::Camera* camera, engine::RawImage* rawImageTarget)
        : Camera(camera), RawImageTarget(rawImageTarget) {}
    engine::Weak<engine::Camera> Camera;
    engine::Weak<engine::RawImage> RawImageTarget;
    engine::RenderTexturePtr AssignedRenderTexture;
    int Width = 0;
    int Height = 0;
    // Assigned in full quality: later updates keep it so.
    bool FullQuality = false;
  };
  using RequestPtr = std::shared_ptr<RenderTextureRequestInfo>;

  RenderTextureQualityManager() : SubQualityManager(SubQualityManagerType::RENDER_TEXTURE) {}

  QualityConfig CurrentConfig;

  void Init(QualityTier initialQualityTier) override;
  void OnQualityTierChanged(QualityTier newQualityTier) override;

  // False (and nothing registered) when the image or the screen has no size.
  bool Assign(const RequestPtr& info);
  bool AssignInFullQuality(const RequestPtr& info);
  void UpdateCurrentRenderTextures();
  void Release(const RequestPtr& info);
  void Create(RenderTextureRequestInfo& info);

  // The registered requests that are still held by their requesters, in order.
  std::vector<RequestPtr> CurrentRenderTextureRequestInfos() const;

  // The texture size of an image of `imageSize` canvas units on a canvas of reference
  // size `reference`, on a screen of `screenW` x `screenH` pixels; {0, 0} when any size
  // is zero.
  static std::pair<int, int> TextureSizeFor(engine::Vector2 imageSize, engine::Vector2 reference, int screenW,
                                            int screenH, bool landscape);

 private:
  bool AssignScaled(const RequestPtr& info, bool useRenderScale);
  bool IsRegistered(const RenderTextureRequestInfo* info) const;

  std::vector<std::weak_ptr<RenderTextureRequestInfo>> requests_;
};

}  // namespace Skarnvald
