#include "battle_ui/battle_ui_types.h"

#include "battle_ui/battle_ui_page.h"
#include "battle_ui/battle_ui_synergy_controller.h"
#include "battle_ui/intermission/battle_ui_intermission_card_object.h"
#include "battle_ui/intermission/battle_ui_intermission_controller.h"
#include "battle_ui/intermission/battle_ui_intermission_player_object.h"
#include "battle_ui/intermission/intermission_modal.h"
#include "battle_ui/match_end/battle_ui_match_placement_end_screen.h"
#include "battle_ui/page_element_synergy_with_indicators.h"
#include "battle_ui/synergy_hover_box.h"
#include "battle_ui/synergy_indicator.h"
#include "battle_ui/tutorial/page_element_focus_effect.h"
#include "battle_ui/tutorial/page_element_tutorial_speak.h"

namespace Skarnvald {

void RegisterBattleUIComponentTypes() {
  BattleUI_Page::RegisterComponentType();
  BattleUI_SynergyController::RegisterComponentType();
  PageElement_SynergyWithIndicators::RegisterComponentType();
  SynergyIndicator::RegisterComponentType();
  Synergy_HoverBox::RegisterComponentType();
  PageElement_FocusEffect::RegisterComponentType();
  PageElement_TutorialSpeak::RegisterComponentType();
  Intermission_Modal::RegisterComponentType();
  BattleUI_IntermissionCardObject::RegisterComponentType();
  BattleUI_IntermissionPlayerObject::RegisterComponentType();
  BattleUI_IntermissionController::RegisterComponentType();
  BattleUI_MatchPlacementEndScreen::RegisterComponentType();
}

}  // namespace Skarnvald
