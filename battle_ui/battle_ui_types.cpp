#include "battle_ui/battle_ui_types.h"

#include "battle_ui/battle_ui_page.h"
#include "battle_ui/battle_ui_synergy_controller.h"
#include "battle_ui/page_element_synergy.h"
#include "battle_ui/page_element_synergy_with_indicators.h"
#include "battle_ui/synergy_hover_box.h"
#include "battle_ui/synergy_indicator.h"
#include "battle_ui/tutorial/page_element_focus_effect.h"
#include "battle_ui/tutorial/page_element_tutorial_speak.h"

namespace Skarnvald {

void RegisterBattleUIComponentTypes() {
  BattleUI_Page::RegisterComponentType();
  BattleUI_SynergyController::RegisterComponentType();
  PageElement_Synergy::RegisterComponentType();
  PageElement_SynergyWithIndicators::RegisterComponentType();
  SynergyIndicator::RegisterComponentType();
  Synergy_HoverBox::RegisterComponentType();
  PageElement_FocusEffect::RegisterComponentType();
  PageElement_TutorialSpeak::RegisterComponentType();
}

}  // namespace Skarnvald
