/*
 * Fits the battle camera to the screen's shape and enters it in the camera stack. Setup joins the
 * stack and applies the current aspect ratio; from then on the subscription made in OnEnable sends
 * each new ratio through the same SetupCamera. Both paths need the battle configuration and a
 * camera, and without either the pose stays as it was.
 */
#include "battlefield/battle_camera.h"

#include "app/device/camera_manager.h"
#include "app/pages/gui_manager.h"
#include "battle/battle_config.h"
#include "battle/battle_manager.h"
#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/media/camera.h"
#include "game/helpers/util.h"
#include "game/model/battle_realm.h"

namespace Skarnvald {

void BattleCamera::RegisterComponentType() {
  engine::ComponentRegistry::Instance().Register<BattleCamera>("BattleCamera").Field("cam", &BattleCamera::cam);
}

void BattleCamera::OnCloned(const engine::CloneMap& map) { cam = map.Remap(cam); }

void BattleCamera::Awake() {
  // A camera assigned in the scene wins over the one found on this node.
  if (!cam && node()) cam = node()->GetComponent<engine::Camera>();
}

void BattleCamera::OnEnable() {
  if (CameraManager* cameras = GUIManager::Camera())
    aspectHandle_ = cameras->OnAspectRatioChanged.Add([this](float aspect) { SetupCamera(aspect); });
}

// The callback captures this object, so the subscription must not outlive the enabled state.
void BattleCamera::OnDisable() { aspectHandle_.Reset(); }

void BattleCamera::Setup() {
  AddCameraToStack();
  CameraManager* cameras = GUIManager::Camera();
  // Falls back in order: the manager's ratio, the camera's own, then 16:9.
  SetupCamera(cameras ? cameras->CurrentAspectRatio() : (cam ? cam->aspect() : 16.0f / 9.0f));
}

void BattleCamera::AddCameraToStack() {
  if (CameraManager* cameras = GUIManager::Camera(); cameras && cam) cameras->AddCamera(cam, true);
}

void BattleCamera::RemoveCameraFromStack() {
  if (CameraManager* cameras = GUIManager::Camera(); cameras && cam) cameras->RemoveCamera(cam);
}

void BattleCamera::SetupCamera(float aspectRatio) {
  BattleConfig* config = BattleManager::Config();
  if (!config || !cam) {
    Util::LogError("BattleCamera | no battle configuration or camera; the camera keeps its place.");
    return;
  }
  // Layout and ratio together select position, angle and field of view, so the three are applied
  // as one set.
  const auto settings = config->cameraSettings.GetCameraSettings(BattleConfig::IsLandscape(), aspectRatio);
  engine::Node* n = cam->node();
  n->SetLocalPosition(settings.Position);
  n->SetLocalEulerAngles(settings.Rotation);
  cam->fieldOfView = settings.FieldOfView;
}

void BattleCamera::ApplyRealmSettings(const BattleRealm& realm) {
  if (cam) cam->backgroundColor = realm.cameraDefaultColor;
}

}  // namespace Skarnvald
