#pragma once
// The unit sheet over the unit encyclopedia: names, synergy icons, lore, ability and a
// nine-row stat table for the three levels, and the unit's model. The arrows step through
// every unit of the catalogue, wrapping at both ends. Opening it takes the next back
// press, which closes it instead of leaving the page.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/device/render_texture_quality_manager.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/model/unit.h"
#include "online/army_manager.h"

namespace engine {
class Camera;
class Image;
class Label;
class LayoutGroup;
class Node;
class RawImage;
}  // namespace engine

namespace Skarnvald {

class ButtonClickBehaviour;
class HowToUnitFocusStatHolder;
class PageElement_Synergy;
class UnitController;
class UnitPictureConfig;

class HowTo_UnitFocusOverlay : public engine::Cloneable<HowTo_UnitFocusOverlay> {
 public:
  static constexpr int STAT_ROWS = 9;
  // One row of the stat table: the stat's name and its values at levels 1, 2 and 3.
  struct StatRow {
    std::string name;
    std::array<std::string, 3> values;
  };
  enum class Tab { LORE, ABILITY, STATS };

  engine::Weak<PageElement_Synergy> factionSynergyObject, classSynergyObjectPrimary, classSynergyObjectSecondary;
  engine::Weak<engine::Label> unitName, unitType;
  engine::Weak<ButtonClickBehaviour> changeUnitRight, changeUnitLeft;
  engine::Weak<ButtonClickBehaviour> loreButton, abilityButton, statsButton;
  engine::Weak<engine::Node> layoutHolder;
  engine::Weak<engine::Node> loreIndicator, abilityIndicator, statsIndicator;
  engine::Weak<engine::Label> loreLabel, abilityLabel, statsLabel;
  engine::Color basicColor{0.6f, 0.6f, 0.6f, 1};
  std::string normalFontMaterial, glowFontMaterial;
  engine::Weak<engine::LayoutGroup> layoutGroup;
  engine::Weak<engine::Node> loreHolder, abilityHolder, statsHolder;
  engine::Weak<engine::Label> loreTextHeader, loreTextHolder, abilityTextHeader, abilityTextHolder;
  engine::Weak<engine::Image> abilityIcon;
  std::vector<engine::Weak<HowToUnitFocusStatHolder>> statsHolderArray;
  engine::Weak<engine::RawImage> rawImageRenderTexture;
  engine::Weak<engine::Camera> cameraCharacterModel;
  engine::Weak<engine::Node> modelSpawnPoint;

  // Runtime state.
  std::vector<std::shared_ptr<const Unit>> listOfUnitsInGame;
  int unitNumberInList = 0;
  std::shared_ptr<const Unit> unitInfoHolder;
  RenderTextureQualityManager::RequestPtr rtRequestInfo;
  engine::Weak<UnitController> instantiatedUnit;
  ArmyManager::InstanceHandle unitControllerLoadOperationPreviousHandle;
  const UnitPictureConfig* pictures = nullptr;  // none: no icon pictures

  void SetupUnitOverlay(const std::shared_ptr<const Unit>& unitInfo);
  void SetupNewUnit(const std::shared_ptr<const Unit>& unitInfo);
  void DirectionRight();
  void DirectionLeft();
  void CloseLayer();
  void SetLore();
  void SetAbility();
  void SetStats();
  void Set3D();
  void SetupMenuSwitcher();
  void HideAllStates();
  void ShowTab(Tab tab);

  // The nine rows of the stat table.
  static std::vector<StatRow> StatRows(const Unit& unit);

  static void RegisterComponentType();

 protected:
  void OnDisable() override;

 private:
  void SetContent(const std::shared_ptr<const Unit>& unitInfo);
  void Step(int by);
};

}  // namespace Skarnvald
