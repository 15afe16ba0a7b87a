/*
 * Gathers the registration of the front-end component types into one call, so that templates built
 * later can find their components by name. Many classes are registered here directly, while the
 * help, collection, plain background, captain detail and captain hover groups are handed on to
 * functions that list their own classes. No page is created and no state is kept here. The pages
 * themselves appear only when a template is instantiated, as the test of this function does with
 * the addresses from the page config.
 */
#include "frontend/frontend_page_types.h"

#include "frontend/achievements/achievement_inspection_modal.h"
#include "frontend/achievements/achievement_manager.h"
#include "frontend/achievements/achievement_overview.h"
#include "frontend/achievements/achievement_tab.h"
#include "frontend/achievements/achievements_page.h"
#include "frontend/achievements/page_element_achievement.h"
#include "frontend/achievements/rewards_modal.h"
#include "frontend/achievements/total_achievement_rank_object.h"
#include "frontend/auth_change_name_page.h"
#include "frontend/auth_create_account_page.h"
#include "frontend/auth_reset_password_page.h"
#include "frontend/auth_sign_in_page.h"
#include "frontend/backgrounds/background.h"
#include "frontend/backgrounds/background_halvaren_controller.h"
#include "frontend/backgrounds/background_manager.h"
#include "frontend/backgrounds/plain_backgrounds.h"
#include "frontend/captains/captain_detail_widgets.h"
#include "frontend/captains/captain_hover_windows.h"
#include "frontend/captains/captain_scroller_cell.h"
#include "frontend/captains/how_to_captains_page.h"
#include "frontend/collection/collection_page_types.h"
#include "frontend/connecting_page.h"
#include "frontend/create_user_page.h"
#include "frontend/help/help_page_types.h"
#include "frontend/loading_page.h"
#include "frontend/lobby_modal.h"
#include "frontend/main_page.h"
#include "frontend/model_viewer/model_viewer_page.h"
#include "frontend/model_viewer/model_viewer_selector_modal.h"
#include "frontend/model_viewer/page_element_model_viewer.h"
#include "frontend/page_element_play_button.h"
#include "frontend/play_game_modal.h"
#include "frontend/video_tutorial_button.h"
#include "frontend/video_tutorial_modal.h"

namespace Skarnvald {

// Run this before the first template that names one of these types is instantiated; the test calls
// it even before opening the content store. A new front-end class needs a line here or in one of
// the group functions below, because its static RegisterComponentType has no effect until
// something calls it.
void RegisterFrontendPageTypes() {
  Loading_Page::RegisterComponentType();
  Connecting_Page::RegisterComponentType();
  CreateUser_Page::RegisterComponentType();
  AuthCreateAccount_Page::RegisterComponentType();
  AuthSignIn_Page::RegisterComponentType();
  AuthResetPassword_Page::RegisterComponentType();
  AuthChangeName_Page::RegisterComponentType();
  Main_Page::RegisterComponentType();
  PageElement_PlayButton::RegisterComponentType();
  PlayGame_Modal::RegisterComponentType();
  Lobby_Modal::RegisterComponentType();
  VideoTutorial_Modal::RegisterComponentType();
  VideoTutorialButton::RegisterComponentType();
  AchievementManager::RegisterComponentType();
  PageElement_Achievement::RegisterComponentType();
  TotalAchievementRankObject::RegisterComponentType();
  AchievementTab::RegisterComponentType();
  AchievementOverview::RegisterComponentType();
  Achievements_Page::RegisterComponentType();
  AchievementInspection_Modal::RegisterComponentType();
  Rewards_Modal::RegisterComponentType();
  // Covers the fifteen page, widget and pop-up types of the help section, so a new help type
  // belongs in that function and not in this list.
  RegisterHelpPageTypes();
  RegisterCollectionPageTypes();
  PageElement_ModelViewer::RegisterComponentType();
  ModelViewer_Page::RegisterComponentType();
  ModelViewerSelector_Modal::RegisterComponentType();
  Background::RegisterComponentType();
  BackgroundHalvarenController::RegisterComponentType();
  RegisterPlainBackgroundTypes();
  BackgroundManager::RegisterComponentType();
  HowToCaptains_Page::RegisterComponentType();
  CaptainScrollerCell::RegisterComponentType();
  RegisterCaptainDetailWidgets();
  RegisterCaptainHoverWindows();
}

}  // namespace Skarnvald
