/*
 * Maps a page state to the content address used to load that page, one for each screen layout. The
 * table below ties each state to a landscape and a portrait name, the base class resolves a lookup
 * through it, and the layout is picked at the moment of the call. PageManager asks for the address
 * at the start of a show sequence.
 */
#include "app/pages/page_config.h"

#include "app/pages/gui_manager.h"

namespace Skarnvald {

namespace {
using P = PageState;
// In each row the landscape name comes before the portrait name. Both are plain strings, so a
// swapped pair still compiles. PageState::EMPTY has no row, which is why its address is empty.
constexpr LayoutAddressRow<PageState> kRows[] = {
    {P::LOADING, "loadingLandscape", "loadingPortrait"},
    {P::CONNECTING, "connectingLandscape", "connectingPortrait"},
    {P::CREATE_USER, "createUserLandscape", "createUserPortrait"},
    {P::AUTH_CREATE_USER, "authCreateUserLandscape", "authCreateUserPortrait"},
    {P::AUTH_SIGN_IN, "authSignInLandscape", "authSignInPortrait"},
    {P::AUTH_RESET_PASSWORD, "authResetPWLandscape", "authResetPWPortrait"},
    {P::AUTH_CHANGE_NAME, "authChangeNameLandscape", "authChangeNamePortrait"},
    {P::MAIN, "mainLandscape", "mainPortrait"},
    {P::HOW_TO_CAPTAINS, "howToCaptainsLandscape", "howToCaptainsPortrait"},
    {P::HOW_TO, "howToLandscape", "howToPortrait"},
    {P::INVENTORY_HUB, "inventoryHubLandscape", "inventoryHubPortrait"},
    {P::HOW_TO_UNITS, "howToUnitsLandscape", "howToUnitsPortrait"},
    {P::FRIENDS, "friendsLandscape", "friendsToPortrait"},
    {P::NEWS, "newsLandscape", "newsPortrait"},
    {P::STREAMING, "streamingLandscape", "streamingPortrait"},
    {P::SETTINGS, "settingsLandscape", "settingsPortrait"},
    {P::SHOP, "shopLandscape", "shopPortrait"},
    {P::HOW_TO_RULES, "howToRulesLandscape", "howToRulesPortrait"},
    {P::HOW_TO_GLOBAL_BUFFS, "howToGlobalBuffsLandscape", "howToGlobalBuffsPortrait"},
    {P::HOW_TO_SYNERGIES, "howToSynergiesLandscape", "howToSynergiesPortrait"},
    {P::HOW_TO_TERMINOLOGY, "howToTerminologyLandscape", "howToTerminologyPortrait"},
    {P::INVENTORY_UNITS, "inventoryUnitsLandscape", "inventoryUnitsPortrait"},
    {P::BATTLEPASS, "battlepassLandscape", "battlepassPortrait"},
    {P::POSTMATCH, "postmatchLandscape", "postmatchPortrait"},
    {P::ACHIEVEMENTS, "achievementsLandscape", "achievementsPortrait"},
    {P::BATTLE_UI, "battleUILandscape", "battleUIPortrait"},
    {P::MODEL_VIEWER, "modelViewerLandscape", "modelViewerPortrait"},
    {P::TEST, "testLandscape", "testPortrait"},
};
}  // namespace

// The span views a constant array that lives as long as the program, so callers may keep it.
std::span<const LayoutAddressRow<PageState>> PageConfig::Rows() { return kRows; }

std::string PageConfig::GetPageAddress(PageState state) const { return GetAddress(state, GUIManager::GameFormat()); }

}  // namespace Skarnvald
