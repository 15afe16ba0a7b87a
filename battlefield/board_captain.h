#pragma once
// One player's captain on the battlefield: loads the captain's model (whose
// CaptainController drives its animator) under its own node, or a placeholder cube when
// the catalogue has no model for the address. Made and owned by the battlefield
// controller for the life of the battle scene. The model stands at its captain's board
// scale; a scale that would make it vanish (zero or less) gives DEFAULT_MODEL_SCALE.
// Main loop only.
#include <memory>

#include "battlefield/captain_controller.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace Skarnvald {

class Captain;

class BoardCaptain : public engine::Cloneable<BoardCaptain> {
 public:
  static constexpr float DEFAULT_MODEL_SCALE = 1;

  const std::shared_ptr<Captain>& CaptainData() const { return CaptainData_; }
  CaptainController* Controller() const { return Controller_.Get(); }
  engine::Node* placeHolderCube() const { return placeHolderCube_.Get(); }

  void Setup(const std::shared_ptr<Captain>& captain);
  void UpdateUnitData(const std::shared_ptr<Captain>& captain) { CaptainData_ = captain; }
  void Release();
  void PlayAnimation(CaptainController::AnimationState state);
  void ScaleUnit(engine::Vector3 scale);
  void ScaleUnitBounce(float seconds);

  static void RegisterComponentType();

 protected:
  void OnDestroy() override { ++loadGeneration_; }

 private:
  std::shared_ptr<Captain> CaptainData_;
  engine::Weak<CaptainController> Controller_;
  engine::Weak<engine::Node> placeHolderCube_;
  int loadGeneration_ = 0;
};

}  // namespace Skarnvald
