#pragma once
// The register of cameras: one base camera with the others stacked on it as overlays, the
// earlier base cameras (so removing a base brings the previous one back), and the screen's
// aspect ratio and pixel count with events when they change.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/media/camera.h"

namespace Skarnvald {

class CameraManager : public engine::Component {
 public:
  engine::Camera* CurrentBaseCamera() const { return currentBaseCamera_.Get(); }
  float CurrentAspectRatio() const { return currentAspectRatio_; }
  float CurrentPixelCount() const { return currentPixelCount_; }

  engine::Event<float> OnAspectRatioChanged;
  engine::Event<> OnScreenResolutionChanged;

  void AddCamera(engine::Camera* cam, bool isBase);
  void RemoveCamera(engine::Camera* cam);
  // Render types and the base camera's stack. Without a base camera every registered
  // camera is an overlay with nothing to draw on.
  void UpdateCameras();
  void CheckScreenSize();

  // For tests and the debug overlay.
  std::vector<engine::Camera*> allCameras() const;
  std::vector<engine::Camera*> allOverlayCameras() const;
  std::size_t baseCameraHistorySize() const { return baseCameraHistory_.size(); }

 protected:
  void Awake() override { CheckScreenSize(); }

 private:
  std::vector<engine::Weak<engine::Camera>> allCameras_;
  std::vector<engine::Weak<engine::Camera>> allOverlayCameras_;
  std::vector<engine::Weak<engine::Camera>> baseCameraHistory_;
  engine::Weak<engine::Camera> currentBaseCamera_;
  float currentAspectRatio_ = 0;
  float currentPixelCount_ = 0;
};

}  // namespace Skarnvald
