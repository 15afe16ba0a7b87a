#pragma once
// The captain page (page state HOW_TO_CAPTAINS): the captains the server lists, found in
// the catalogue, as cells (landscape: grouped by alliance; portrait: one list paged by
// swipes and arrows that wrap). The captain in focus stands on the menu background with
// its gems, health, lore, trait, starting unit and the factions of its alliance's pool;
// choosing stores it as the selected captain and returns to the main page.
#include <memory>
#include <string>
#include <vector>

#include "app/configs/trait_config.h"
#include "app/configs/unit_picture_config.h"
#include "app/pages/game_page.h"
#include "app/widgets/swipeable.h"
#include "engine/content/component_registry.h"
#include "engine/core/object.h"
#include "game/model/captain.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

namespace Skarnvald {

class ButtonClickBehaviour;
class CaptainScrollerCell;
class CaptainTraitIcon;
class MainButton;
class UnitObjectCaptainSelect;
class UnitPoolObject_CaptainSelect;

class HowToCaptains_Page : public engine::Cloneable<HowToCaptains_Page, GamePage> {
 public:
  static constexpr const char* GET_CAPTAINS_URL = "user/get-captains";

  engine::TemplateRef captainCell;
  engine::Weak<engine::Node> featuredTransform, orderHolder, chaosHolder;
  engine::Weak<engine::Node> scrollBar, captainLandscapeImageHolder, rotateImageHolder;
  engine::Weak<engine::Label> captainName, loreTextLabel, healthAmountLabel, gemAmountLabel;
  engine::Weak<CaptainTraitIcon> captainTrait;
  engine::Weak<UnitObjectCaptainSelect> startingUnit;
  engine::Weak<MainButton> chooseCaptainButton;
  TraitConfig traitlist;
  engine::Weak<engine::Node> orderPoolHolder, chaosPoolHolder;
  std::vector<engine::Weak<UnitPoolObject_CaptainSelect>> listOfPoolUnitsOrder, listOfPoolUnitsChaos;
  engine::Weak<Swipeable> swipeableComponent;
  engine::Weak<ButtonClickBehaviour> nextCaptainRightButton, nextCaptainLeftButton;
  UnitPictureConfig unitPictures;

  // Runtime state.
  std::vector<std::shared_ptr<const Captain>> CaptainsFromAssetManager;
  std::vector<engine::Weak<CaptainScrollerCell>> captainCells;
  int currentCaptainIndex = 0;
  std::shared_ptr<const Captain> currentCaptainHolder;

  engine::Routine OnBeforeShow() override;
  void GetCaptains();
  void OnCaptainsLoaded(const engine::Json& reply);
  void SetupCaptains(const std::vector<std::shared_ptr<const Captain>>& captains);
  void LoadPreviouslySelectedCaptain();
  void LoadSelectedCaptainInfo(CaptainScrollerCell* cell);
  void ActivateSelectedCaptain();
  void NextCaptain(bool isSwipingRight);
  void OnSwipe(Swipeable::SwipeDirection direction);
  void SetupCaptainModel(Captain::CaptainType type);
  void SetTraitInfo(const TraitConfig::Trait* trait, int traitNumber);

  // The parent a captain's cell goes under.
  engine::Node* HolderFor(const Captain& captain) const;

  static void RegisterComponentType();
};

}  // namespace Skarnvald
