/*
 * Fills one list cell from a unit: icon, name, up to two class synergy icons and the press
 * handler. SetData does it all in one pass and stores the unit and page first, because the handler
 * reads them from the cell at press time rather than capturing them. Each widget reference may be
 * empty and is then skipped.
 */
#include "frontend/help/unit_scroller_cell.h"

#include <vector>

#include "app/configs/unit_picture_config.h"
#include "app/widgets/button_click_behaviour.h"
#include "battle_ui/page_element_synergy.h"
#include "engine/content/component_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "frontend/help/help_placement.h"
#include "frontend/help/how_to_units_page.h"
#include "game/helpers/localize_helper.h"

namespace Skarnvald {

void UnitScrollerCell::SetData(std::shared_ptr<const Unit> unitData, HowToUnits_Page* mainPageRefFromInfo,
                               const UnitPictureConfig* pictures) {
  unit = std::move(unitData);
  mainPageRef = mainPageRefFromInfo;
  // A null unit is still stored, along with the page, but the widgets and the press handler keep
  // what they had.
  if (!unit) return;
  const std::vector<Synergy::SynergyType> classes =
      unit->ClassSynergies ? *unit->ClassSynergies : std::vector<Synergy::SynergyType>{};
  PageElement_Synergy* primary = synergyIconPrimary.Get();
  PageElement_Synergy* secondary = synergyIconSecondary.Get();
  // A single class sits at x 0 with the second icon hidden; two classes sit at -20 and 20. From a
  // longer list only the first two entries are used.
  if (classes.size() == 1) {
    if (secondary) secondary->node()->SetActive(false);
    if (primary) {
      PlaceHelpWidgetAtX(primary->node(), 0);
      primary->Setup(classes[0]);
    }
  } else {
    if (primary) {
      PlaceHelpWidgetAtX(primary->node(), -TWO_ICON_OFFSET);
      if (!classes.empty()) primary->Setup(classes[0]);
    }
    if (secondary) {
      PlaceHelpWidgetAtX(secondary->node(), TWO_ICON_OFFSET);
      if (classes.size() > 1) secondary->Setup(classes[1]);
      secondary->node()->SetActive(true);
    }
  }
  if (engine::Image* icon = unitIcon.Get(); icon && pictures) icon->SetSprite(pictures->GetUnitIcon(unit->Type));
  // The localized name is looked up by TypeID; without one, the unit's own Name is shown.
  if (engine::Label* name = unitNameLabel.Get())
    name->SetText(LocalizeHelper::GetUnitNameFromID(unit->TypeID).value_or(unit->Name));
  if (ButtonClickBehaviour* button = buttonClick.Get()) {
    // The handler holds the cell weakly, so a press that arrives after the cell is gone does
    // nothing.
    engine::Weak<UnitScrollerCell> self(this);
    button->OnButtonClick = [self] {
      UnitScrollerCell* cell = self.Get();
      if (!cell) return;
      if (HowToUnits_Page* page = cell->mainPageRef.Get()) page->ActivateUnitOverlay(cell->unit);
    };
  }
}

void UnitScrollerCell::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<UnitScrollerCell>("UnitScrollerCell")
      .Field("unitIcon", &UnitScrollerCell::unitIcon)
      .Field("synergyIconPrimary", &UnitScrollerCell::synergyIconPrimary)
      .Field("synergyIconSecondary", &UnitScrollerCell::synergyIconSecondary)
      .Field("buttonClick", &UnitScrollerCell::buttonClick)
      .Field("unitNameLabel", &UnitScrollerCell::unitNameLabel);
}

}  // namespace Skarnvald
