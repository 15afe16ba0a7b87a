#pragma once
// The collection hub (page state INVENTORY_HUB): four tiles, of which only the units tile
// leads anywhere (the unit sheet). In landscape a randomly drawn statue unit stands beside
// the tiles and the info bar shows; in both formats a shine sweeps across the statue every
// few seconds. Made fresh on every show; its model and render texture go with it.
#include <array>

#include "app/pages/game_page.h"
#include "battlefield/model_stage.h"
#include "engine/core/object.h"
#include "engine/core/tween.h"

namespace engine {
class Button;
class Camera;
class Label;
class Node;
class RawImage;
}  // namespace engine

namespace Skarnvald {

class ButtonClickBehaviour;
class ShineSweep;
class SpriteButton;

class Inventory_Hub_Page : public engine::Cloneable<Inventory_Hub_Page, GamePage> {
 public:
  static constexpr std::array<const char*, 5> STATUE_ADDRESSES = {
      "Units/Glyphcaller", "Units/Palladine", "Units/Siravex", "Units/CinderaxBerzerker", "Units/Festerkin"};

  engine::Weak<engine::Button> unitsButton, captainsButton, effectsButton, presentationButton;
  engine::Weak<engine::Node> unitsTile, captainsTile, effectsTile, presentationTile;
  engine::Weak<ButtonClickBehaviour> backButton;
  engine::Weak<engine::Node> statueShine, infoBarHolder;
  engine::Weak<SpriteButton> buttonSmallFriends, buttonSmallHelp, buttonSmallNews, buttonSmallStreaming,
      buttonSmallSettings;
  engine::Weak<ButtonClickBehaviour> buttonSmallShop;
  engine::Weak<engine::Label> labelGold;
  engine::Weak<engine::Node> holder3D, modelSpawnPoint;
  engine::Weak<engine::RawImage> rawImageRenderTexture;
  engine::Weak<engine::Camera> cameraCharacterModel;

  // Runtime state.
  std::string unitChosen;

  engine::Routine OnBeforeShow() override;
  void SetupInfoBar();
  void SetupCharacterCamera();
  // Starts the shine loop across the statue (both formats).
  void StatueShine();
  // The pending delayed call of the shine loop; 0 before the page is shown.
  engine::TweenId tweenId() const;
  float ShineStartX() const { return ContentFormatIsLandscape() ? 13.0f : 0.0f; }
  float ShineEndX() const { return ContentFormatIsLandscape() ? 40.0f : 50.0f; }
  const ModelStage& Stage() const { return stage_; }

  static void RegisterComponentType();

 protected:
  void OnDestroy() override;

 private:
  ModelStage stage_;
  engine::Weak<ShineSweep> shine_;
};

}  // namespace Skarnvald
