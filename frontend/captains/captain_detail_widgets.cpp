/*
 * Fills three kinds of captain page widgets, for traits, units and factions, and opens a hover
 * window for each. A setup method stores the page, keeps what the window will later show, and ends
 * in Wire, which binds the button by screen format: pointer hover in landscape, click otherwise.
 * The bound handler calls the widget's own ShowHoverWindow, which anchors the data to the widget
 * and picks the landscape or portrait window type.
 */
#include "frontend/captains/captain_detail_widgets.h"

#include "app/configs/synergy_config.h"
#include "app/pages/gui_manager.h"
#include "app/startup/manager_wiring.h"
#include "app/widgets/button_click_behaviour.h"
#include "app/widgets/hover_box_config.h"
#include "app/widgets/hover_box_manager.h"
#include "engine/content/component_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_router.h"
#include "frontend/captains/captain_hover_windows.h"
#include "frontend/captains/how_to_captains_page.h"
#include "game/model/unit.h"

namespace Skarnvald {

// Called last in each setup, after the page is stored, since Landscape reads it to choose the
// bindings. A null button leaves the widget without a trigger for its window.
void CaptainDetailWidget::Wire(ButtonClickBehaviour* button) {
  if (!button) return;
  // The handlers hold a weak reference, so a button that outlives its widget opens nothing.
  engine::Weak<CaptainDetailWidget> self(this);
  if (Landscape()) {
    button->OnMouseOverBegin = [self] {
      if (CaptainDetailWidget* w = self.Get()) w->ShowHoverWindow();
    };
    button->OnMouseOverStop = [] {
      if (HoverBoxManager* boxes = GUIManager::HoverBox()) boxes->Hide(false);
    };
  } else {
    button->OnButtonClick = [self] {
      if (CaptainDetailWidget* w = self.Get()) w->ShowHoverWindow();
    };
  }
}

bool CaptainDetailWidget::Landscape() const {
  // The page's own format wins; the global one is the fallback for a widget set up without a page
  // or whose page is gone.
  if (HowToCaptains_Page* page = mainCaptainPage.Get()) return page->ContentFormatIsLandscape();
  return GUIManager::ContentFormatIsLandscape();
}

void CaptainDetailWidget::Anchor(HoverBoxData& data) const {
  const engine::UiRect rect = engine::PointerRouter::ScreenRect(*node());
  // Middle of the edge at the greatest y: a rect from (100, 40) to (180, 90) gives (140, 90, 0).
  data.AnchorPoint = {rect.center().x, rect.max.y, 0};
}

void CaptainTraitIcon::SetupTrait(const TraitConfig::Trait* trait, HowToCaptains_Page* page) {
  mainCaptainPage = page;
  // A null trait leaves texts, picture and button as they were; just the page is stored.
  if (!trait) return;
  sprite = trait->sprite;
  traitName = trait->nameText;
  descriptiveText = trait->descriptionText;
  if (engine::Image* image = displayImage.Get(); image && !sprite.empty()) image->SetSprite(sprite);
  if (engine::Label* label = traitNameLabel.Get()) label->SetText(traitName);
  Wire(clickBehaviour.Get());
}

void CaptainTraitIcon::ShowHoverWindow() {
  HoverBoxManager* boxes = GUIManager::HoverBox();
  if (!boxes) return;
  Trait_HoverBoxData data;
  Anchor(data);
  data.name = traitName;
  data.description = descriptiveText;
  data.icon = sprite;
  boxes->Show(
      Landscape() ? HoverBoxConfig::Type::CAPTAINSELECT_TRAIT : HoverBoxConfig::Type::CAPTAINSELECT_TRAIT_PORTRAIT,
      data);
}

void UnitObjectCaptainSelect::SetupUnit(std::shared_ptr<const Unit> unit, HowToCaptains_Page* page) {
  mainCaptainPage = page;
  unitHolder = std::move(unit);
  // Without a unit the whole node is hidden, and a later call with a unit shows it again.
  node()->SetActive(unitHolder != nullptr);
  if (!unitHolder) return;
  if (engine::Image* icon = unitIcon.Get(); icon && page) {
    const std::string picture = page->unitPictures.GetUnitIcon(unitHolder->Type);
    // With no picture for the unit type the icon keeps the sprite it had.
    if (!picture.empty()) icon->SetSprite(picture);
  }
  if (engine::Label* label = unitNameLabel.Get()) label->SetText(unitHolder->Name);
  Wire(buttonClickBehaviour.Get());
}

void UnitObjectCaptainSelect::ShowHoverWindow() {
  HoverBoxManager* boxes = GUIManager::HoverBox();
  if (!boxes || !unitHolder) return;
  Unit_HoverBoxData data;
  Anchor(data);
  data.unitInfo = unitHolder;
  // Passes the address of a member of the page, so the page must outlive any use of it by the
  // window.
  if (HowToCaptains_Page* page = mainCaptainPage.Get()) data.pictures = &page->unitPictures;
  boxes->Show(
      Landscape() ? HoverBoxConfig::Type::CAPTAINSELECT_UNIT : HoverBoxConfig::Type::CAPTAINSELECT_UNIT_PORTRAIT, data);
}

void UnitPoolObject_CaptainSelect::SetupUnitPoolObject(HowToCaptains_Page* page) {
  mainCaptainPage = page;
  const SynergyConfig* synergies = ManagerWiring::Synergies();
  // Without the config or an entry for the faction, the name still comes from the faction type,
  // while icon and description keep their earlier values.
  localSynergy = synergies ? synergies->GetFactionSynergy(factionType) : nullptr;
  if (localSynergy) {
    icon = localSynergy->SpriteIcon;
    factionName = localSynergy->Title();
    factionDescription = SynergyConfig::GetFactionInfo(localSynergy->Type);
  } else {
    factionName = std::string(Faction::GetName(factionType));
  }
  if (engine::Image* image = iconImage.Get(); image && !icon.empty()) image->SetSprite(icon);
  Wire(buttonClickBehaviour.Get());
}

void UnitPoolObject_CaptainSelect::ShowHoverWindow() {
  HoverBoxManager* boxes = GUIManager::HoverBox();
  if (!boxes) return;
  Faction_HoverBoxData data;
  Anchor(data);
  data.name = factionName;
  data.description = factionDescription;
  data.icon = icon;
  boxes->Show(
      Landscape() ? HoverBoxConfig::Type::CAPTAINSELECT_FACTION : HoverBoxConfig::Type::CAPTAINSELECT_FACTION_PORTRAIT,
      data);
}

void RegisterCaptainDetailWidgets() {
  auto& r = engine::ComponentRegistry::Instance();
  r.Register<CaptainTraitIcon>("CaptainTraitIcon")
      .Field("displayImage", &CaptainTraitIcon::displayImage)
      .Field("traitNameLabel", &CaptainTraitIcon::traitNameLabel)
      .Field("clickBehaviour", &CaptainTraitIcon::clickBehaviour);
  r.Register<UnitObjectCaptainSelect>("UnitObjectCaptainSelect")
      .Field("unitIcon", &UnitObjectCaptainSelect::unitIcon)
      .Field("unitNameLabel", &UnitObjectCaptainSelect::unitNameLabel)
      .Field("buttonClickBehaviour", &UnitObjectCaptainSelect::buttonClickBehaviour);
  // factionType is registered as a field because no setup method here assigns it;
  // SetupUnitPoolObject reads it as it stands.
  r.Register<UnitPoolObject_CaptainSelect>("UnitPoolObject_CaptainSelect")
      .Field("factionType", &UnitPoolObject_CaptainSelect::factionType)
      .Field("iconImage", &UnitPoolObject_CaptainSelect::iconImage)
      .Field("buttonClickBehaviour", &UnitPoolObject_CaptainSelect::buttonClickBehaviour);
}

}  // namespace Skarnvald
