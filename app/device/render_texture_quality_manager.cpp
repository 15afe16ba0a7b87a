/*
 * Creates render textures that match the on-screen size of a UI image and connects them to the
 * request's camera and image. Assign and AssignInFullQuality both lead to AssignScaled, which
 * computes the size, reuses or replaces the texture and registers the request. Registered requests
 * are held weakly, so the list does not keep them alive. A tier change recomputes them when the
 * config ties texture size to the render scale, and Release detaches and frees a texture.
 */
#include "app/device/render_texture_quality_manager.h"

#include <cmath>

#include "app/device/quality_manager.h"
#include "engine/core/device_info.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/media/renderer_settings.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/helpers/content_address_helper.h"

namespace Skarnvald {

namespace {

bool ContentFormatIsLandscape() { return ContentAddressHelper::ContentFormatIsLandscape(); }

}  // namespace

void RenderTextureQualityManager::Init(QualityTier) {
  // This is a copy, so a later change to the manager's config takes effect here only after another
  // Init.
  if (QualityManager* q = QualityManager::Instance()) CurrentConfig = q->CurrentConfig;
}

void RenderTextureQualityManager::OnQualityTierChanged(QualityTier) {
  // Reads the renderer's current scale. Sub-managers are notified in editor-array order, so the
  // render-scale manager must come earlier in it for the new tier's scale to be used.
  if (CurrentConfig.useRenderScaleForRT) UpdateCurrentRenderTextures();
}

// Scales the image from canvas units to screen pixels along one axis and derives the other from
// the image's aspect ratio. In landscape, a 960x540 image on a 1920x1080 canvas and a 1280x720
// screen gets height 360, then width 640. A missing size gives 0x0, which AssignScaled refuses.
std::pair<int, int> RenderTextureQualityManager::TextureSizeFor(engine::Vector2 imageSize, engine::Vector2 reference,
                                                                int screenW, int screenH, bool landscape) {
  double w = imageSize.x, h = imageSize.y;
  if (w <= 0 || h <= 0 || reference.x <= 0 || reference.y <= 0 || screenW <= 0 || screenH <= 0) return {0, 0};
  int width, height;
  if (landscape) {
    height = int(std::floor(h / reference.y * screenH));
    width = int(std::floor(height / (h / w)));
  } else {
    width = int(std::floor(w / reference.x * screenW));
    height = int(std::floor(width / (w / h)));
  }
  return {width, height};
}

bool RenderTextureQualityManager::Assign(const RequestPtr& info) { return AssignScaled(info, true); }

bool RenderTextureQualityManager::AssignInFullQuality(const RequestPtr& info) { return AssignScaled(info, false); }

bool RenderTextureQualityManager::AssignScaled(const RequestPtr& info, bool useRenderScale) {
  if (!info) return false;
  // Remembered so that a later update sizes this request by the same rule.
  info->FullQuality = !useRenderScale;
  engine::RawImage* image = info->RawImageTarget.Get();
  engine::Vector2 size, reference;
  if (image) {
    if (auto* rect = image->GetComponent<engine::RectTransform>()) size = rect->size();
    if (auto* canvas = image->node()->GetComponentInParent<engine::Canvas>()) reference = canvas->size;
  }
  auto [width, height] = TextureSizeFor(size, reference, engine::DeviceInfo::ScreenWidth(),
                                        engine::DeviceInfo::ScreenHeight(), ContentFormatIsLandscape());
  if (useRenderScale && CurrentConfig.useRenderScaleForRT) {
    float scale = 1.0f;
    if (auto* r = engine::RendererSettings::Current()) scale = r->renderScale();
    // Rounds down again: 640x360 at a scale of 0.75 becomes 480x270. A tiny image can reach 0
    // here, so the size test comes afterwards.
    width = int(std::floor(scale * float(width)));
    height = int(std::floor(scale * float(height)));
  }
  // A refused request keeps its previous size and texture.
  if (width <= 0 || height <= 0) {
    engine::Log::Error("Render texture request refused: no image size to match");
    return false;
  }
  info->Width = width;
  info->Height = height;
  if (info->AssignedRenderTexture) {
    const auto& t = info->AssignedRenderTexture;
    // With an unchanged size the texture is kept and the camera and image are not touched.
    if (t->width() == width && t->height() == height) {
      if (!IsRegistered(info.get())) requests_.push_back(info);
      return true;
    }
    // Must precede Create: t refers to the request's own pointer, which Create replaces with the
    // new texture.
    t->Release();
    Create(*info);
    if (!IsRegistered(info.get())) requests_.push_back(info);
    return true;
  }
  Create(*info);
  requests_.push_back(info);
  return true;
}

// Expects Width and Height to be set already. A camera or image that no longer exists is skipped.
void RenderTextureQualityManager::Create(RenderTextureRequestInfo& info) {
  info.AssignedRenderTexture =
      std::make_shared<engine::RenderTexture>(info.Width, info.Height, 16, CurrentConfig.renderTextureFormat);
  if (engine::Camera* cam = info.Camera.Get()) cam->SetTargetTexture(info.AssignedRenderTexture);
  if (engine::RawImage* image = info.RawImageTarget.Get()) image->SetTexture(info.AssignedRenderTexture);
}

void RenderTextureQualityManager::UpdateCurrentRenderTextures() {
  // Loops over a copy of strong pointers, which keeps the requests alive and the loop valid even
  // if AssignScaled adds to the list.
  for (const RequestPtr& info : CurrentRenderTextureRequestInfos()) AssignScaled(info, !info->FullQuality);
}

// Does nothing for a null or unregistered request, so a second call is harmless. Expired entries
// are dropped from the list along the way.
void RenderTextureQualityManager::Release(const RequestPtr& info) {
  if (!info || !IsRegistered(info.get())) return;
  std::erase_if(requests_, [&](const auto& w) {
    auto p = w.lock();
    return !p || p == info;
  });
  engine::RenderTexturePtr texture = std::move(info->AssignedRenderTexture);
  info->AssignedRenderTexture.reset();
  if (!texture) return;
  // Nothing may keep drawing into or showing freed pixels.
  if (engine::Camera* cam = info->Camera.Get(); cam && cam->targetTexture() == texture) cam->SetTargetTexture(nullptr);
  if (engine::RawImage* image = info->RawImageTarget.Get(); image && image->texture() == texture)
    image->SetTexture(nullptr);
  texture->Release();
}

std::vector<RenderTextureQualityManager::RequestPtr> RenderTextureQualityManager::CurrentRenderTextureRequestInfos()
    const {
  std::vector<RequestPtr> out;
  for (const auto& w : requests_)
    if (auto p = w.lock()) out.push_back(std::move(p));
  return out;
}

// The pointer must not be null, because an expired entry locks to null and would match it. Callers
// check the request first.
bool RenderTextureQualityManager::IsRegistered(const RenderTextureRequestInfo* info) const {
  for (const auto& w : requests_)
    if (w.lock().get() == info) return true;
  return false;
}

}  // namespace Skarnvald
