/*
 * Maps each dialog type to its landscape and portrait entries and picks one by the content format
 * of the run. The rows feed the shared address table, which does the lookup.
 */
#include "app/pages/modal_config.h"

#include "app/pages/gui_manager.h"

namespace Skarnvald {

namespace {
using M = ModalType;
// Landscape comes before portrait in each row; swapped, a dialog would load in the wrong layout.
// EMPTY has no row, which is why its address is empty.
constexpr LayoutAddressRow<ModalType> kRows[] = {
    {M::GENERIC_CONFIRM, "genericConfirmLandscape", "genericConfirmPortrait"},
    {M::BATTLEPASS_REWARD, "battlepassRewardLandscape", "battlepassRewardPortrait"},
    {M::BATTLE_MENU, "battleMenuLandscape", "battleMenuPortrait"},
    {M::PLAY_GAME, "playGameLandscape", "playGamePortrait"},
    {M::BATTLE_INTERMISSION, "battleIntermissionLandscape", "battleIntermissionPortrait"},
    {M::SETTINGS_MENU, "settingsMenuLandscape", "settingsMenuPortrait"},
    {M::REWARDS, "rewardsLandscape", "rewardsPortrait"},
    {M::ACHIEVEMENT_INSPECTION, "achievementInspectionLandscape", "achievementInspectionPortrait"},
    {M::LOBBY, "lobbyLandscape", "lobbyPortrait"},
    {M::TUTORIAL_SELECTOR, "tutorialSelectorLandscape", "tutorialSelectorPortrait"},
    {M::VIDEO_TUTORIAL, "videoTutorialLandscape", "videoTutorialPortrait"},
    {M::ERROR, "errorLandscape", "errorPortrait"},
    {M::MODEL_VIEWER_SELECTOR, "modelViewerSelectorLandscape", "modelViewerSelectorPortrait"},
    {M::TEST, "testLandscape", "testPortrait"},
};
}  // namespace

std::span<const LayoutAddressRow<ModalType>> ModalConfig::Rows() { return kRows; }

// The format is read at each call, so a change of format shows from the next load on.
std::string ModalConfig::GetModalAddress(ModalType type) const { return GetAddress(type, GUIManager::GameFormat()); }

}  // namespace Skarnvald
