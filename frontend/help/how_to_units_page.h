#pragma once
// The unit encyclopedia (page state HOW_TO_UNITS): every catalogue unit with a model as a
// cell in the section of its faction, in catalogue order; the order and chaos toggles
// show or hide the sections of their alliance; a cell opens the unit sheet. Made fresh on
// every show; main loop only.
#include <array>
#include <memory>
#include <string>

#include "app/configs/unit_picture_config.h"
#include "app/pages/game_page.h"
#include "engine/content/component_registry.h"
#include "engine/core/object.h"
#include "engine/media/render_texture.h"
#include "game/model/faction.h"
#include "game/model/unit.h"

namespace engine {
class Camera;
class Node;
class RawImage;
}  // namespace engine

namespace Skarnvald {

class ButtonClickBehaviour;
class HowTo_HeaderHolder;
class HowTo_UnitFocusOverlay;
class UnitController;

class HowToUnits_Page : public engine::Cloneable<HowToUnits_Page, GamePage> {
 public:
  using NodeField = engine::Weak<engine::Node> HowToUnits_Page::*;
  // One faction section: its holder and divider fields and whether the order toggle
  // (rather than the chaos one) shows and hides it.
  struct Section {
    Faction::Type faction;
    const char* holderName;
    NodeField holder;
    const char* dividerName;
    NodeField divider;
    bool order;
  };
  static const std::array<Section, 13>& Sections();

  engine::Weak<HowTo_HeaderHolder> headerHolder;
  engine::TemplateRef unitCell;
  engine::Weak<HowTo_UnitFocusOverlay> unitOverlay;
  engine::Weak<engine::Node> beastHolder, morvessaHolder, cindervolksHolder, maraveshHolder, brassholtHolder,
      draggothHolder, vrasmothHolder, zolcariHolder, krevvinHolder, vessalineHolder, halvarenHolder, ferrowynHolder,
      ulvexisHolder;
  engine::Weak<engine::Node> beastDivider, morvessaDivider, cindervolksDivider, maraveshDivider, brassholtDivider,
      draggothDivider, vrasmothDivider, zolcariDivider, krevvinDivider, vessalineDivider, halvarenDivider,
      ferrowynDivider, ulvexisDivider;
  engine::Weak<ButtonClickBehaviour> orderButton, chaosButton, mercenaryButton;
  engine::Weak<engine::Node> orderEnableImage, orderDisableImage, chaosEnableImage, chaosDisableImage;
  // Left for the model routines no flow calls.
  engine::Weak<engine::RawImage> rawImageRenderTextureLandscape, rawImageRenderTexturePortrait;
  engine::Weak<engine::Camera> cameraCharacterModel;
  engine::Weak<engine::Node> modelSpawnPoint, blopShadow;
  engine::RenderTexturePtr characterRenderTexture;
  engine::Weak<UnitController> currentUnit;
  bool isInLandscape = false;
  // The unit icons the cells and the sheet draw from.
  UnitPictureConfig unitPictures;

  engine::Routine OnBeforeShow() override;
  void ActivateUnitOverlay(const std::shared_ptr<const Unit>& unitInfo);
  // Flips one alliance's toggle and shows its sections exactly when it is now on.
  void ToggleAlliance(bool order);
  // The section holder of a faction; null for NONE and values outside the factions.
  engine::Node* SectionHolder(Faction::Type faction) const;
  void FillSections();
  void LayOutSections();

  static void RegisterComponentType();
};

}  // namespace Skarnvald
