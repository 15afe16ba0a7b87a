/*
 * Loads the stored standings, sorts them by place and builds a row for each player from a
 * template. OnBeforeShow does the loading and building; OnShow relies on the data it left and goes
 * to the main page when there is none. The page owns the synergy set and the pictures, and hands
 * their addresses to the rows.
 */
#include "battle_ui/postmatch/post_match_page.h"

#include <algorithm>

#include "app/pages/gui_manager.h"
#include "app/pages/page_manager.h"
#include "app/startup/manager_wiring.h"
#include "app/widgets/button_click_behaviour.h"
#include "battle_ui/page_element_synergy.h"
#include "battle_ui/postmatch/post_match_participant.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "game/helpers/page_state.h"
#include "online/data_manager.h"

namespace Skarnvald {

namespace {
void ShowMainPage() {
  if (PageManager* pages = GUIManager::Page()) pages->Show(PageState::MAIN, false);
}
}  // namespace

BattlePlayerList PostMatch_Page::SortByPlace(const BattlePlayerList& players) {
  BattlePlayerList sorted;
  for (const auto& p : players)
    if (p) sorted.push_back(p);
  // Null entries are dropped before this point because the comparison dereferences both sides.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return a->Stats.Place < b->Stats.Place; });
  return sorted;
}

engine::Routine PostMatch_Page::OnBeforeShow() {
  postMatchData = DataManager::LatestPostMatchData();
  if (postMatchData) {
    // The synergy set and the pictures must be filled before the rows are made, since each row is
    // set up from them.
    synergyConfig = PageElement_Synergy::ArmySynergyConfig();
    ManagerWiring::FillUnitPictures(unitPictures);
    SetupPlayerObjects();
  }
  SetupButtons();
  co_return;
}

engine::Routine PostMatch_Page::OnShow() {
  if (!postMatchData) {
    engine::Log::Warning("PostMatch_Page | no standings stored: going to the main page");
    ShowMainPage();
  }
  co_return;
}

void PostMatch_Page::SetupPlayerObjects() {
  // The player list is optional; a missing one counts as empty, which gives a page without rows.
  sortingParticipants = SortByPlace(postMatchData->Players ? *postMatchData->Players : BattlePlayerList{});
  engine::Node* holder = participantHolder.Get() ? participantHolder.Get() : node();
  for (const auto& player : sortingParticipants) {
    engine::Node* made = participantPortraitObject ? participantPortraitObject.Instantiate(holder) : nullptr;
    auto* row = made ? made->GetComponent<PostMatchParticipant>() : nullptr;
    if (!row) {
      engine::Log::Error("PostMatch_Page | the row template has no PostMatchParticipant: '" + player->Stats.Name +
                         "' is not listed");
      // The clone is already under the holder, so it is destroyed here or it would stay as an
      // unfilled row.
      if (made) engine::Destroy(made);
      continue;
    }
    row->Setup(*player, this, &synergyConfig, &unitPictures);
    instantiatedParticipantObjects.emplace_back(row);
  }
  // Only the top row shows its labels, which serve as column headers. It is the first row actually
  // made, so a skipped player does not cost the page its headers.
  if (!instantiatedParticipantObjects.empty())
    if (PostMatchParticipant* first = instantiatedParticipantObjects.front().Get()) first->EnableLabels();
}

void PostMatch_Page::SetupButtons() {
  ButtonClickBehaviour* button = mainMenuButton.Get();
  if (!button) return;
  button->OnButtonClick = [] { ShowMainPage(); };
  // The handlers capture a weak reference instead of the page, so they do nothing once the effect
  // node is gone.
  engine::Weak<engine::Node> effect = hoverEffect;
  button->OnMouseOverBegin = [effect] {
    if (engine::Node* n = effect.Get()) n->SetActive(true);
  };
  button->OnMouseOverStop = [effect] {
    if (engine::Node* n = effect.Get()) n->SetActive(false);
  };
}

void PostMatch_Page::RegisterComponentType() {
  RegisterPageType<PostMatch_Page>("PostMatch_Page");
  engine::ComponentRegistry::Instance()
      .Extend<PostMatch_Page>("PostMatch_Page", "PostMatch_Page")
      .Field("mainMenuButton", &PostMatch_Page::mainMenuButton)
      .Field("hoverEffect", &PostMatch_Page::hoverEffect)
      .Field("participantPortraitObject", &PostMatch_Page::participantPortraitObject)
      .Field("participantHolder", &PostMatch_Page::participantHolder);
}

}  // namespace Skarnvald
