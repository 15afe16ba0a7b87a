/*
 * Fills a roster cell from a unit and turns taps on it into a hover box. SetupUnit stores the unit
 * and its rank, paints icon, name and stars from them, and ends by wiring the button. The wired
 * handlers read the cell's fields when they fire, so a tap shows whatever unit is held at that
 * moment. `pictures` has to be set before SetupUnit, because the choice between icon and name is
 * made there.
 */
#include "battle_ui/postmatch/unit_object_postmatch.h"

#include "app/configs/unit_picture_config.h"
#include "app/pages/game_page.h"
#include "app/pages/gui_manager.h"
#include "app/widgets/button_click_behaviour.h"
#include "app/widgets/hover_box_manager.h"
#include "battle_ui/postmatch/info_window_unit_postmatch.h"
#include "battle_ui/postmatch/post_match_page.h"
#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_router.h"
#include "game/model/unit.h"

namespace Skarnvald {

// A null unit is allowed: the name text becomes empty, the stars still follow unitRank, and a
// later tap opens nothing.
void UnitObjectPostmatch::SetupUnit(std::shared_ptr<const Unit> unitInfo, int unitRank) {
  unitHolder = std::move(unitInfo);
  unitRankHolder = unitRank;
  const std::string icon = unitHolder && pictures ? pictures->GetUnitIcon(unitHolder->Type) : std::string();
  if (engine::Image* image = unitIcon.Get()) {
    // Without a picture the plate keeps its template colour and the name stands in.
    if (!icon.empty()) image->SetSprite(icon);
  }
  if (engine::Label* name = unitNameLabel.Get()) {
    name->SetText(unitHolder ? unitHolder->Name : std::string());
    name->node()->SetActive(icon.empty());
  }
  // Star i is on while i < unitRank, so rank 2 lights elements 0 and 1. A rank of 0 hides the
  // whole row, and one above the row's length lights it completely.
  for (std::size_t i = 0; i < starHolder.size(); ++i)
    if (engine::Node* star = starHolder[i].Get()) star->SetActive(int(i) < unitRank);
  ButtonClickActivate();
}

void UnitObjectPostmatch::ButtonClickActivate() {
  ButtonClickBehaviour* button = buttonClickBehaviour.Get();
  if (!button) return;
  // The handlers live in the button, so they hold the cell weakly and do nothing once it is gone.
  engine::Weak<UnitObjectPostmatch> self(this);
  button->OnButtonClick = [self] { engine::IfAlive(self, [](UnitObjectPostmatch& c) { c.ShowHoverBox(); }); };
  // A landscape card goes when the pointer leaves the cell; a portrait one with a tap
  // on the manager's close area.
  button->OnMouseOverStop = [self] {
    UnitObjectPostmatch* cell = self.Get();
    // Flag and orientation are read when the pointer leaves, so changing either needs no new
    // wiring.
    if (!cell || cell->isMouseOverDisable || !cell->Landscape()) return;
    if (HoverBoxManager* boxes = GUIManager::HoverBox()) boxes->Hide(false);
  };
}

void UnitObjectPostmatch::ShowHoverBox() {
  HoverBoxManager* boxes = GUIManager::HoverBox();
  if (!boxes || !unitHolder) return;
  // For a cell from (100, 200) to (180, 300) the anchor is (140, 300), the middle of its max-y
  // edge, and cellHeight is 100.
  InfoWindowUnit_Postmatch::Unit_HoverBoxData data;
  const engine::UiRect rect = engine::PointerRouter::ScreenRect(*node());
  data.AnchorPoint = {rect.center().x, rect.max.y, 0};
  data.unitInfo = unitHolder;
  data.pictures = pictures;
  data.cellHeight = rect.size().y;
  boxes->Show(
      Landscape() ? HoverBoxConfig::Type::POSTMATCH_UNITINFO : HoverBoxConfig::Type::POSTMATCH_UNITINFO_PORTRAIT, data);
}

bool UnitObjectPostmatch::Landscape() const {
  // The page that holds the cell decides the orientation; the GUI-wide answer serves a cell that
  // sits under no GamePage.
  if (const GamePage* page = node()->GetComponentInParent<GamePage>()) return page->ContentFormatIsLandscape();
  return GUIManager::ContentFormatIsLandscape();
}

void UnitObjectPostmatch::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<UnitObjectPostmatch>("UnitObjectPostmatch")
      .Field("unitIcon", &UnitObjectPostmatch::unitIcon)
      .Field("unitNameLabel", &UnitObjectPostmatch::unitNameLabel)
      .Field("starHolder", &UnitObjectPostmatch::starHolder)
      .Field("buttonClickBehaviour", &UnitObjectPostmatch::buttonClickBehaviour)
      .Field("isMouseOverDisable", &UnitObjectPostmatch::isMouseOverDisable);
}

}  // namespace Skarnvald
