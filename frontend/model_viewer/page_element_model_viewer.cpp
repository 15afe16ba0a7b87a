/*
 * Loads one captain model at a time under the spawn node and switches the camera and image on once
 * it has arrived. SetupCaptain drops the old captain, makes sure there is a render texture, then
 * starts a load of either the captain's own model or the placeholder; both end in
 * OnCaptainArrived. Loads finish later and out of the caller's hands, so they share loadSerial_: a
 * callback whose number is no longer current gives its model up. Hide and OnDestroy undo both
 * halves, the model and the texture request.
 */
#include "frontend/model_viewer/page_element_model_viewer.h"

#include <string>

#include "app/device/quality_manager.h"
#include "app/startup/asset_manager.h"
#include "battlefield/captain_controller.h"
#include "engine/content/component_registry.h"
#include "engine/content/content_store.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/media/camera.h"
#include "engine/ui/raw_image.h"
#include "game/helpers/util.h"

namespace Skarnvald {

// Null while no captain is shown, and also when the shown model carries no CaptainController.
CaptainController* PageElement_ModelViewer::CurrentCaptain() const { return currentCaptain_.Get(); }

// Camera and image stay off until OnCaptainArrived, so an empty texture is not displayed.
void PageElement_ModelViewer::Awake() { ToggleComponent(false); }

void PageElement_ModelViewer::OnDestroy() {
  ReleaseCaptain();
  if (rtRequestInfo)
    if (RenderTextureQualityManager* textures = QualityManager::RenderTextures()) textures->Release(rtRequestInfo);
  rtRequestInfo.reset();
}

// The type is recorded on arrival, not on request, so the early return covers a captain already on
// show. Asking again for one that is still loading drops that load and starts another.
void PageElement_ModelViewer::SetupCaptain(Captain::CaptainType captainType) {
  if (captainType == currentCaptainID && currentModel_) return;
  ReleaseCaptain();
  ArmyManager* army = AssetManager::Army();
  std::shared_ptr<const Captain> captain = army ? army->GetCaptainFromType(captainType) : nullptr;
  if (!captain) {
    engine::Log::Error("Captain preview: captain " + std::string(Captain::GetTypeName(captainType)) +
                       " is not in the catalogue");
    return;
  }
  EnsureRenderTexture();
  engine::Node* spawn = modelSpawnPoint.Get();
  if (!spawn) return;
  // ReleaseCaptain has already raised the counter once. From 0, a first call releases (1) and
  // loads as 2; a second call releases (3) and loads as 4, so the first callback compares 2 with 4
  // and discards its model.
  const int serial = ++loadSerial_;
  engine::Weak<PageElement_ModelViewer> self(this);
  if (captain->ContentAddress.empty()) {
    engine::Log::Warning("Captain preview: " + std::string(Captain::GetTypeName(captainType)) +
                         " has no model; showing the placeholder captain");
    if (captainControllerLoadOperationPreviousHandle.IsValid() &&
        !captainControllerLoadOperationPreviousHandle.IsDone())
      captainControllerLoadOperationPreviousHandle.Release();
    engine::ContentStore* store = engine::ContentStore::Current();
    if (!store) return;
    captainControllerLoadOperationPreviousHandle = store->InstantiateAsync(PLACEHOLDER_CAPTAIN_ADDRESS, spawn, false);
    captainControllerLoadOperationPreviousHandle.Completed(
        [self, serial, captainType](const ArmyManager::InstanceHandle& done) {
          engine::Node* model = done.Succeeded() ? done.Result() : nullptr;
          PageElement_ModelViewer* me = self.Get();
          // Nobody else has taken hold of a late placeholder, so it has to be destroyed here or it
          // would stay under the spawn node.
          if (!me || serial != me->loadSerial_) {
            if (model) engine::Destroy(model);
            return;
          }
          if (!model) {
            engine::Log::Error("Captain preview: the placeholder captain failed to load");
            return;
          }
          model->SetActive(true);
          me->OnCaptainArrived(model, captainType);
        });
    return;
  }
  // The first callback stores the handle so that ReleaseCaptain can stop a load still running. The
  // second takes the finished controller, and the third reports an address without a model.
  army->InstantiateCaptainController(
      captain->ContentAddress, spawn, captainControllerLoadOperationPreviousHandle,
      [self](ArmyManager::InstanceHandle handle) {
        if (PageElement_ModelViewer* me = self.Get()) me->captainControllerLoadOperationPreviousHandle = handle;
      },
      [self, serial, captainType](CaptainController* controller) {
        PageElement_ModelViewer* me = self.Get();
        // Checked before the serial, so a failed load is logged even when a newer one has replaced
        // it.
        if (!controller) {
          if (me)
            engine::Log::Error("Captain preview: the model of " + std::string(Captain::GetTypeName(captainType)) +
                               " failed to load");
          return;
        }
        if (!me || serial != me->loadSerial_) {
          controller->ReleaseAddresseableAsset();
          return;
        }
        me->OnCaptainArrived(controller->node(), captainType);
      },
      [](const std::string& address) { engine::Log::Error("Captain preview: no captain model at '" + address + "'"); });
}

// The comparison with the previous model keeps a model that is handed in twice from being
// destroyed.
void PageElement_ModelViewer::OnCaptainArrived(engine::Node* model, Captain::CaptainType type) {
  if (engine::Node* previous = currentModel_.Get(); previous && previous != model) engine::Destroy(previous);
  Util::ChangeLayersRecursively(model, PREVIEW_LAYER);
  currentModel_ = engine::Weak<engine::Node>(model);
  currentCaptain_ = engine::Weak<CaptainController>(model->GetComponent<CaptainController>());
  if (CaptainController* controller = currentCaptain_.Get())
    controller->PlayAnimation(CaptainController::AnimationState::IDLE);
  currentCaptainID = type;
  ToggleComponent(true);
}

// An assigned texture is kept from captain to captain. A request that never received one is
// replaced by a new request.
void PageElement_ModelViewer::EnsureRenderTexture() {
  if (rtRequestInfo && rtRequestInfo->AssignedRenderTexture) return;
  engine::Camera* camera = cam.Get();
  engine::RawImage* image = rawImageRenderTexture.Get();
  if (!camera || !image) return;
  rtRequestInfo = std::make_shared<RenderTextureQualityManager::RenderTextureRequestInfo>(camera, image);
  if (RenderTextureQualityManager* textures = QualityManager::RenderTextures())
    textures->AssignInFullQuality(rtRequestInfo);
}

void PageElement_ModelViewer::ReleaseCaptain() {
  // Raised before anything else, so a callback that still comes through after the handle is
  // released finds its number outdated.
  ++loadSerial_;
  if (captainControllerLoadOperationPreviousHandle.IsValid() && !captainControllerLoadOperationPreviousHandle.IsDone())
    captainControllerLoadOperationPreviousHandle.Release();
  if (engine::Node* model = currentModel_.Get()) {
    // A model with a controller is given back through it; one without, as a placeholder may be, is
    // destroyed as a plain node.
    if (CaptainController* controller = model->GetComponent<CaptainController>())
      controller->ReleaseAddresseableAsset();
    else
      engine::Destroy(model);
  }
  currentModel_ = {};
  currentCaptain_ = {};
  currentCaptainID = Captain::CaptainType::NONE;
}

void PageElement_ModelViewer::Hide() {
  ReleaseCaptain();
  if (rtRequestInfo && rtRequestInfo->AssignedRenderTexture)
    if (RenderTextureQualityManager* textures = QualityManager::RenderTextures()) textures->Release(rtRequestInfo);
  // With the request gone, the next SetupCaptain asks for a new texture.
  rtRequestInfo.reset();
  ToggleComponent(false);
}

void PageElement_ModelViewer::ToggleComponent(bool toggle) {
  if (engine::RawImage* image = rawImageRenderTexture.Get()) image->SetEnabled(toggle);
  if (engine::Camera* camera = cam.Get()) camera->SetEnabled(toggle);
}

void PageElement_ModelViewer::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<PageElement_ModelViewer>("PageElement_ModelViewer")
      .Field("rawImageRenderTexture", &PageElement_ModelViewer::rawImageRenderTexture)
      .Field("cam", &PageElement_ModelViewer::cam)
      .Field("modelSpawnPoint", &PageElement_ModelViewer::modelSpawnPoint);
}

}  // namespace Skarnvald
