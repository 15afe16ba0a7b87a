#pragma once
// The help hub (page state HOW_TO): four tiles lead to the rules, units, synergies and
// terminology pages, each press kept in the back history. In landscape a statue unit
// stands beside the tiles with a shine sweeping across it every few seconds. Made fresh
// on every show; main loop only.
#include <memory>

#include "app/pages/game_page.h"
#include "engine/core/object.h"
#include "engine/core/tween.h"
#include "engine/media/render_texture.h"
#include "game/helpers/page_state.h"

namespace engine {
class Button;
class Camera;
class Node;
class RawImage;
}  // namespace engine

namespace Skarnvald {

class ButtonClickBehaviour;
class ShineSweep;
class UnitController;

class HowTo_Page : public engine::Cloneable<HowTo_Page, GamePage> {
 public:
  static constexpr const char* STATUE_ADDRESS = "Units/CinderaxBerzerker";
  static constexpr float TILE_PRESS_SCALE = 0.9f;
  static constexpr int STATUE_TEXTURE_SIZE = 2048;

  engine::Weak<ButtonClickBehaviour> rulesButton, unitsButton, synergiesButton, terminologyButton;
  engine::Weak<engine::Node> rulesTile, unitsTile, synergiesTile, terminologyTile;
  engine::Weak<ButtonClickBehaviour> backButton;
  engine::Weak<engine::Node> statueShine, holder3D, modelSpawnPoint;
  engine::Weak<engine::RawImage> rawImageRenderTexture;
  engine::Weak<engine::Camera> cameraCharacterModel;

  // Runtime state.
  engine::RenderTexturePtr characterRenderTexture;
  engine::Weak<UnitController> currentUnit;

  engine::Routine OnBeforeShow() override;
  // The pending delayed call of the shine loop; 0 before the page is shown.
  engine::TweenId tweenId() const;
  // The shine's sweep from one side of the statue to the other (local x).
  float ShineStartX() const { return ContentFormatIsLandscape() ? -15.0f : -25.0f; }
  float ShineEndX() const { return -ShineStartX(); }

  static void RegisterComponentType();

 private:
  void WireTile(const engine::Weak<ButtonClickBehaviour>& button, const engine::Weak<engine::Node>& tile,
                PageState target);
  void LoadStatue();

  engine::Weak<ShineSweep> shine_;
};

}  // namespace Skarnvald
