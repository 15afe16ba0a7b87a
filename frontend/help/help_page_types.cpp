/*
 * Registers the component types of the help section in one call, which the front-end registration
 * makes as part of its own. It covers the pages as well as the cells, overlays, tiles and pop-ups
 * that their templates contain, so a page and its parts become available together.
 */
#include "frontend/help/help_page_types.h"

#include "frontend/help/divider_script.h"
#include "frontend/help/how_to_global_buff_object.h"
#include "frontend/help/how_to_global_buffs_page.h"
#include "frontend/help/how_to_header_holder.h"
#include "frontend/help/how_to_page.h"
#include "frontend/help/how_to_rules_page.h"
#include "frontend/help/how_to_synergies_page.h"
#include "frontend/help/how_to_terminology_page.h"
#include "frontend/help/how_to_unit_focus_overlay.h"
#include "frontend/help/how_to_unit_focus_stat_holder.h"
#include "frontend/help/how_to_units_page.h"
#include "frontend/help/page_element_synergy_icon_and_text.h"
#include "frontend/help/pop_up_how_to_buffs.h"
#include "frontend/help/unit_scroller_cell.h"

namespace Skarnvald {

void RegisterHelpPageTypes() {
  HowTo_HeaderHolder::RegisterComponentType();
  HowTo_Page::RegisterComponentType();
  HowToUnits_Page::RegisterComponentType();
  UnitScrollerCell::RegisterComponentType();
  DividerScript::RegisterComponentType();
  HowTo_UnitFocusOverlay::RegisterComponentType();
  HowToUnitFocusStatHolder::RegisterComponentType();
  HowToRules_Page::RegisterComponentType();
  HowToTerminology_Page::RegisterComponentType();
  HowToSynergies_Page::RegisterComponentType();
  PageElement_SynergyIconAndText::RegisterComponentType();
  HowToGlobalBuffs_Page::RegisterComponentType();
  HowToGlobalBuffObject::RegisterComponentType();
  PopUpHowToBuffs::RegisterComponentType();
  // No include above is named after this type; its declaration arrives through one of the other
  // headers, so check for it before removing an include that seems unneeded.
  HowToSynergyPopUp::RegisterComponentType();
}

}  // namespace Skarnvald
