#pragma once
// The friends mock-up (page state FRIENDS): ten placeholder rows, an add button that only
// writes a log line, the info bar and, in landscape, a captain model. Made fresh on every
// show; its model and render texture go with it.
#include <vector>

#include "app/pages/game_page.h"
#include "battlefield/model_stage.h"
#include "engine/content/component_registry.h"
#include "engine/core/object.h"

namespace engine {
class Camera;
class Label;
class Node;
class RawImage;
}  // namespace engine

namespace Skarnvald {

class ButtonClickBehaviour;
class FriendObject;
class MainButton;
class SpriteButton;

class Friends_Page : public engine::Cloneable<Friends_Page, GamePage> {
 public:
  static constexpr int FRIEND_ROWS = 10;
  static constexpr const char* CAPTAIN_ADDRESS = "Captains/Vethrisa";

  engine::Weak<ButtonClickBehaviour> backButton;
  engine::Weak<MainButton> addFriendButton;
  engine::TemplateRef friendObject;
  engine::Weak<engine::Node> friendObjectsHolder;
  engine::Weak<SpriteButton> buttonSmallFriends, buttonSmallHelp, buttonSmallNews, buttonSmallStreaming,
      buttonSmallSettings;
  engine::Weak<ButtonClickBehaviour> buttonSmallShop;
  engine::Weak<engine::Label> labelGold;
  engine::Weak<engine::RawImage> rawImageRenderTextureLandscape;
  engine::Weak<engine::Camera> cameraCharacterModel;
  engine::Weak<engine::Node> modelSpawnPoint, blopShadow;
  std::vector<engine::Weak<FriendObject>> instantiatedFriendObjects;

  engine::Routine OnBeforeShow() override;
  void SpawnFriendObjects();
  void SetupCharacterCamera(const std::string& unitType);
  void SetupInfoBar();
  const ModelStage& Stage() const { return stage_; }

  static void RegisterComponentType();

 protected:
  void OnDestroy() override;

 private:
  ModelStage stage_;
};

}  // namespace Skarnvald
