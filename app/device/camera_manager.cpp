/*
 * Keeps one base camera and stacks the other live cameras on it, in the order they were added.
 * Adding and removing first change the register and the history, then UpdateCameras derives render
 * types and the stack from them. References are weak, so a camera destroyed elsewhere is passed
 * over. CheckScreenSize works apart from this and reports screen changes against the values last
 * seen.
 */
#include "app/device/camera_manager.h"

#include <cstdint>

#include "app/device/quality_manager.h"
#include "app/device/render_texture_quality_manager.h"
#include "engine/core/device_info.h"

namespace Skarnvald {

using engine::Camera;

// A new base pushes the current one onto the history, even when there is none: adding A then B as
// bases leaves [null, A].
void CameraManager::AddCamera(Camera* cam, bool isBase) {
  if (!cam) return;
  allCameras_.emplace_back(cam);
  if (isBase) {
    baseCameraHistory_.push_back(currentBaseCamera_);
    currentBaseCamera_ = engine::Weak<Camera>(cam);
  }
  UpdateCameras();
}

void CameraManager::RemoveCamera(Camera* cam) {
  if (!cam) return;
  // Takes out one entry, so a camera added twice stays registered once.
  for (auto it = allCameras_.begin(); it != allCameras_.end(); ++it) {
    if (it->Get() == cam) {
      allCameras_.erase(it);
      break;
    }
  }
  if (currentBaseCamera_.Get() == cam) {
    // UpdateCameras sets the stack of the new base alone, so the outgoing one is emptied here.
    cam->ClearCameraStack();
    currentBaseCamera_.Reset();
    while (!baseCameraHistory_.empty()) {
      engine::Weak<Camera> previous = baseCameraHistory_.back();
      baseCameraHistory_.pop_back();
      // Skips destroyed cameras and the null entry from the first base.
      if (previous.IsAlive()) {
        currentBaseCamera_ = previous;
        break;
      }
    }
  }
  UpdateCameras();
}

void CameraManager::UpdateCameras() {
  allOverlayCameras_.clear();
  Camera* base = currentBaseCamera_.Get();
  std::vector<Camera*> overlays;
  for (const auto& w : allCameras_) {
    Camera* c = w.Get();
    if (!c) continue;
    if (c == base) {
      c->SetRenderType(engine::CameraRenderType::Base);
    } else {
      c->SetRenderType(engine::CameraRenderType::Overlay);
      allOverlayCameras_.emplace_back(c);
      overlays.push_back(c);
    }
  }
  // Always the current overlays, none included: a stale stack would keep drawing
  // cameras that were removed.
  if (base) base->SetCameraStack(overlays);
}

void CameraManager::CheckScreenSize() {
  int width = engine::DeviceInfo::ScreenWidth();
  int height = engine::DeviceInfo::ScreenHeight();
  if (width <= 0 || height <= 0) return;  // no screen yet: nothing to compare
  float aspect = float(width) / float(height);
  float pixels = float(std::int64_t(width) * std::int64_t(height));
  // Values are stored before the event, so handlers read the new ones. Turning 1920x1080 to
  // 1080x1920 changes the aspect but not the pixel count.
  if (aspect != currentAspectRatio_) {
    currentAspectRatio_ = aspect;
    OnAspectRatioChanged.Invoke(aspect);
  }
  if (pixels != currentPixelCount_) {
    currentPixelCount_ = pixels;
    OnScreenResolutionChanged.Invoke();
    QualityManager* q = QualityManager::Instance();
    if (q && q->IsInitialized)
      if (RenderTextureQualityManager* rt = QualityManager::RenderTextures()) rt->UpdateCurrentRenderTextures();
  }
}

std::vector<Camera*> CameraManager::allCameras() const {
  std::vector<Camera*> out;
  for (const auto& w : allCameras_)
    if (Camera* c = w.Get()) out.push_back(c);
  return out;
}

std::vector<Camera*> CameraManager::allOverlayCameras() const {
  std::vector<Camera*> out;
  for (const auto& w : allOverlayCameras_)
    if (Camera* c = w.Get()) out.push_back(c);
  return out;
}

}  // namespace Skarnvald
