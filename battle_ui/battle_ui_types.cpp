/*
 * Registers the component types of the battle UI, from the battle page to the post-match page,
 * through one function. The function holds no logic of its own: each class describes its name and
 * fields in its own static function, and the calls here run them one after another. The long list
 * of includes is there because each of those calls needs the full class declaration.
 */
#include "battle_ui/battle_ui_types.h"

#include "battle_ui/battle_log/battle_log_object.h"
#include "battle_ui/battle_log/battle_ui_battle_log.h"
#include "battle_ui/battle_log/battle_ui_global_buffs_controller.h"
#include "battle_ui/battle_menu/battle_menu_modal.h"
#include "battle_ui/battle_ui_page.h"
#include "battle_ui/battle_ui_synergy_controller.h"
#include "battle_ui/debug_mode/battle_ui_debug_mode.h"
#include "battle_ui/debug_mode/debug_unit_picker_list.h"
#include "battle_ui/info_box/battle_ui_info_box_unit.h"
#include "battle_ui/intermission/battle_ui_intermission_card_object.h"
#include "battle_ui/intermission/battle_ui_intermission_controller.h"
#include "battle_ui/intermission/battle_ui_intermission_player_object.h"
#include "battle_ui/intermission/intermission_modal.h"
#include "battle_ui/loading/battle_loading_player_frame_version3.h"
#include "battle_ui/loading/battle_ui_loading.h"
#include "battle_ui/match_end/battle_ui_match_placement_end_screen.h"
#include "battle_ui/page_element_synergy.h"
#include "battle_ui/page_element_synergy_with_indicators.h"
#include "battle_ui/placement/battle_placement_controller.h"
#include "battle_ui/players/battle_ui_fighting_captains_controller.h"
#include "battle_ui/players/battle_ui_fighting_captains_stats.h"
#include "battle_ui/players/battle_ui_participant_object.h"
#include "battle_ui/players/battle_ui_participants_controller.h"
#include "battle_ui/postmatch/info_window_unit_postmatch.h"
#include "battle_ui/postmatch/post_match_page.h"
#include "battle_ui/postmatch/post_match_participant.h"
#include "battle_ui/postmatch/unit_object_postmatch.h"
#include "battle_ui/rank/page_element_rank_indicator.h"
#include "battle_ui/round_hud/battle_ui_context_buttons.h"
#include "battle_ui/round_hud/battle_ui_countdown_controller.h"
#include "battle_ui/round_hud/battle_ui_gold_gain_sign_controller.h"
#include "battle_ui/round_hud/battle_ui_player_self_info.h"
#include "battle_ui/round_hud/battle_ui_timer_controller.h"
#include "battle_ui/shop/shop_component_types.h"
#include "battle_ui/status/battle_ui_unit_status_bar.h"
#include "battle_ui/status/battle_ui_unit_status_bar_controller.h"
#include "battle_ui/synergy_hover_box.h"
#include "battle_ui/synergy_indicator.h"
#include "battle_ui/tutorial/battle_tutorial.h"
#include "battle_ui/tutorial/page_element_focus_effect.h"
#include "battle_ui/tutorial/page_element_tutorial_speak.h"
#include "battle_ui/tutorial/tutorial_selection_modal.h"

namespace Skarnvald {

// A type can be found by its name only after its registration has run, so this call has to come
// before anything that looks these components up. A new battle UI component needs its header above
// and its call in this list; leaving the call out still compiles, and the type is then simply not
// registered from here.
void RegisterBattleUIComponentTypes() {
  BattleUI_Page::RegisterComponentType();
  BattleMenu_Modal::RegisterComponentType();
  // As its own source shows, this call enters the class in the shared ComponentRegistry together
  // with the fields that refer to other components. Those field types are registered by their own
  // calls.
  BattleUI_SynergyController::RegisterComponentType();
  PageElement_Synergy::RegisterComponentType();
  // The synergy panel takes entries of this type from the UI pool while the battle runs, so it is
  // registered apart from the panel.
  PageElement_SynergyWithIndicators::RegisterComponentType();
  SynergyIndicator::RegisterComponentType();
  Synergy_HoverBox::RegisterComponentType();
  // Also taken from the pool, by the synergy panel's tutorial hook.
  PageElement_FocusEffect::RegisterComponentType();
  PageElement_TutorialSpeak::RegisterComponentType();
  TutorialSelection_Modal::RegisterComponentType();
  BattleTutorial::RegisterComponentType();
  BattleUI_UnitStatusBar::RegisterComponentType();
  BattleUI_UnitStatusBarController::RegisterComponentType();
  BattleUI_InfoBoxUnit::RegisterComponentType();
  // Stands for a whole group: the shop and bench types are registered inside this function, so a
  // new one of those does not belong in this list.
  RegisterShopAndBenchComponentTypes();
  BattleUI_BattleLog::RegisterComponentType();
  BattleUI_DebugMode::RegisterComponentType();
  BattleUI_Loading::RegisterComponentType();
  BattleLoading_PlayerFrame_Version3::RegisterComponentType();
  DebugUnitPickerList::RegisterComponentType();
  BattleLogObject::RegisterComponentType();
  // The plural name differs from the neighbouring calls, which matters when a line is copied for a
  // new type.
  BattleUI_GlobalBuffsController::RegisterComponentTypes();
  BattleUI_CountdownController::RegisterComponentType();
  BattleUI_GoldGainSignController::RegisterComponentType();
  BattleUI_ContextButtons::RegisterComponentType();
  BattleUI_TimerController::RegisterComponentType();
  BattleUI_PlayerSelfInfo::RegisterComponentType();
  BattleUI_ParticipantsController::RegisterComponentType();
  BattleUI_ParticipantObject::RegisterComponentType();
  BattleUI_FightingCaptainsController::RegisterComponentType();
  BattleUI_FightingCaptainsStats::RegisterComponentType();
  Intermission_Modal::RegisterComponentType();
  BattleUI_IntermissionCardObject::RegisterComponentType();
  BattleUI_IntermissionPlayerObject::RegisterComponentType();
  BattleUI_IntermissionController::RegisterComponentType();
  BattleUI_MatchPlacementEndScreen::RegisterComponentType();
  BattlePlacementController::RegisterComponentType();
  // A page of its own beside BattleUI_Page; the calls after it cover the other post-match types
  // and the rank indicator.
  PostMatch_Page::RegisterComponentType();
  PostMatchParticipant::RegisterComponentType();
  UnitObjectPostmatch::RegisterComponentType();
  InfoWindowUnit_Postmatch::RegisterComponentType();
  PageElement_RankIndicator::RegisterComponentType();
}

}  // namespace Skarnvald
