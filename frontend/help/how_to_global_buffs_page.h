#pragma once
// The global-buff help page (page state HOW_TO_GLOBAL_BUFFS): placeholder buff tiles filled
// at random, a pop-up over the tile pointed at and, in landscape, the help statue. Made
// fresh on every show; its model and render texture go with it.
#include "app/pages/game_page.h"
#include "battlefield/model_stage.h"
#include "engine/core/object.h"

namespace engine {
class Camera;
class Node;
class RawImage;
}  // namespace engine

namespace Skarnvald {

class ButtonClickBehaviour;
class PopUpHowToBuffs;

class HowToGlobalBuffs_Page : public engine::Cloneable<HowToGlobalBuffs_Page, GamePage> {
 public:
  static constexpr const char* STATUE_ADDRESS = "Units/CinderaxBerzerker";

  engine::Weak<ButtonClickBehaviour> backButton;
  engine::Weak<engine::Node> holder3D, modelSpawnPoint;
  engine::Weak<engine::RawImage> rawImageRenderTexture;
  engine::Weak<engine::Camera> cameraCharacterModel;
  engine::Weak<PopUpHowToBuffs> popUpHolder;

  engine::Routine OnBeforeShow() override;
  const ModelStage& Stage() const { return stage_; }

  static void RegisterComponentType();

 protected:
  void OnDestroy() override;

 private:
  ModelStage stage_;
};

}  // namespace Skarnvald
