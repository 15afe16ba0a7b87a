#pragma once
// The captain preview: one captain model filmed by its own camera into a full-quality
// render texture shown by a raw image. A new captain supersedes a load still running;
// the same captain while shown loads nothing.
#include "app/device/render_texture_quality_manager.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/model/captain.h"
#include "online/army_manager.h"

namespace engine {
class Camera;
class Node;
class RawImage;
}  // namespace engine

namespace Skarnvald {

class CaptainController;

class PageElement_ModelViewer : public engine::Cloneable<PageElement_ModelViewer> {
 public:
  // The layer the preview's model and camera share, apart from every other camera.
  static constexpr int PREVIEW_LAYER = 11;
  // Shown for captains that have no model of their own.
  static constexpr const char* PLACEHOLDER_CAPTAIN_ADDRESS = "Models/PlaceholderCaptain";

  engine::Weak<engine::RawImage> rawImageRenderTexture;
  engine::Weak<engine::Camera> cam;
  engine::Weak<engine::Node> modelSpawnPoint;

  RenderTextureQualityManager::RequestPtr rtRequestInfo;
  Captain::CaptainType currentCaptainID = Captain::CaptainType::NONE;
  ArmyManager::InstanceHandle captainControllerLoadOperationPreviousHandle;

  CaptainController* CurrentCaptain() const;

  void SetupCaptain(Captain::CaptainType captainType);
  void Hide();
  void ToggleComponent(bool toggle);

  static void RegisterComponentType();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ReleaseCaptain();
  void OnCaptainArrived(engine::Node* model, Captain::CaptainType type);
  void EnsureRenderTexture();

  engine::Weak<CaptainController> currentCaptain_;
  engine::Weak<engine::Node> currentModel_;
  // Counts loads so that a superseded one that still arrives is dropped.
  int loadSerial_ = 0;
};

}  // namespace Skarnvald
