#pragma once
// The camera that films the board in focus. From the battlefield's set-up to its close it
// is the base camera of the camera stack; it takes position, angle and field of view from
// the battle configuration's curves for the screen's aspect ratio in the run's layout, and
// follows aspect-ratio changes while enabled. Main loop only.
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace engine {
class Camera;
}

namespace Skarnvald {

class BattleRealm;

class BattleCamera : public engine::Cloneable<BattleCamera> {
 public:
  // Setting of the scene (the camera on this node when unset).
  engine::Camera* cam = nullptr;

  void Setup();
  void ApplyRealmSettings(const BattleRealm& realm);
  void AddCameraToStack();
  void RemoveCameraFromStack();
  void SetupCamera(float aspectRatio);

  static void RegisterComponentType();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnCloned(const engine::CloneMap& map) override;

 private:
  engine::Subscription aspectHandle_;
};

}  // namespace Skarnvald
