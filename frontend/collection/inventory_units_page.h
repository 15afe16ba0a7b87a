#pragma once
// The unit sheet (page state INVENTORY_UNITS): one unit, drawn from the catalogue on the
// first visit of the run and shown on every later one, with its name, its faction's
// enumeration name, five tabs and, in landscape, its 3D model. Made fresh on every show;
// its model and render texture go with it.
#include <memory>
#include <vector>

#include "app/pages/game_page.h"
#include "battlefield/model_stage.h"
#include "engine/core/object.h"
#include "game/model/unit.h"

namespace engine {
class Camera;
class Label;
class Node;
class RawImage;
}  // namespace engine

namespace Skarnvald {

class ButtonClickBehaviour;
class MainButton;
class SpriteButton;
class Tab1ContentController;

class InventoryUnits_Page : public engine::Cloneable<InventoryUnits_Page, GamePage> {
 public:
  static constexpr int TAB_COUNT = 5;

  std::vector<engine::Weak<ButtonClickBehaviour>> inActiveTabs, activeTabs;
  engine::Weak<engine::Node> tab1ContentHolder, tab2ContentHolder, tab3ContentHolder, tab4ContentHolder,
      tab5ContentHolder;
  engine::Weak<Tab1ContentController> tab1Controller;
  engine::Weak<engine::Label> unitNameLabel, factionLabel, labelGold;
  engine::Weak<ButtonClickBehaviour> backButton;
  engine::Weak<MainButton> sideButton;
  engine::Weak<SpriteButton> buttonSmallFriends, buttonSmallHelp, buttonSmallNews, buttonSmallStreaming,
      buttonSmallSettings;
  engine::Weak<ButtonClickBehaviour> buttonSmallShop;
  engine::Weak<engine::Node> holder3D, modelSpawnPoint;
  engine::Weak<engine::RawImage> rawImageRenderTexture;
  engine::Weak<engine::Camera> cameraCharacterModel;

  // The unit the sheet shows, kept for the whole run.
  static inline std::shared_ptr<Unit> unitHolder;

  engine::Routine OnBeforeShow() override;
  void SetupTabFunctionality();
  void SetupInfoBar();
  void SetupCharacterCamera();
  // Opens the tab at `index` (a tab button's place among its siblings).
  void OpenTab(int index);
  const ModelStage& Stage() const { return stage_; }
  // A catalogue unit drawn by a random model address; null when the catalogue has none.
  static std::shared_ptr<Unit> DrawUnit();

  static void RegisterComponentType();

 protected:
  void OnDestroy() override;

 private:
  std::vector<engine::Node*> TabContents() const;
  ModelStage stage_;
};

}  // namespace Skarnvald
