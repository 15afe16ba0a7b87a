/*
 * Runs a panel that lists the players in picking order, shows whose turn it is and marks the
 * picked card. Setup gathers the players and spawns their entries, NextPlayersTurn and
 * PickedByPlayers then update what is there, and Clear takes it down. Setup adds to the player
 * list, so Clear has to come before the panel is set up again.
 */
#include "battle_ui/intermission/battle_ui_intermission_controller.h"

#include "battle_ui/intermission/battle_ui_intermission_card_object.h"
#include "battle_ui/intermission/battle_ui_intermission_player_object.h"
#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/core/tween.h"
#include "engine/ui/label.h"

namespace Skarnvald {

void BattleUI_IntermissionController::Setup(const IntermissionData& data, const BattleInfo& battleInfo) {
  if (battleInfo.Players)
    for (const auto& [id, player] : *battleInfo.Players)
      if (player) listOfPlayers.push_back(player);
  // Cards are hidden and get no option here; an optionID to match a pick against must come from
  // elsewhere.
  for (const auto& c : listOfCards)
    if (auto* card = c.Get()) card->node()->SetActive(false);
  listOfSpawnedPlayers = BattleUI_IntermissionPlayerObject::SpawnInPickingOrder(
      listOfPlayers, data.PlayerOrder.value_or(std::vector<std::string>{}), playerEntryTemplate.Get(),
      participantHolder.Get(), participantSpacing);
  node()->SetActive(true);
  engine::Weak<BattleUI_IntermissionController> self(this);
  engine::Tweens::DelayedCall(this, 2.0f, [self] {
    auto* c = self.Get();
    if (!c) return;
    // Each card starts 0.1 seconds after the one before, so the fourth begins at 0.3.
    for (std::size_t i = 0; i < c->listOfCards.size(); ++i)
      if (auto* card = c->listOfCards[i].Get()) card->FlipCard(0.1f * float(i));
  });
}

void BattleUI_IntermissionController::NextPlayersTurn(const IntermissionData& data) {
  CurrentPickingPlayer = data.LatestActivePlayerID;
  BattleUI_IntermissionPlayerObject::SwitchTurn(listOfSpawnedPlayers, CurrentPickingPlayer);
}

// Marks each card whose id equals the picked option's, without showing the card itself. Data with
// no pick changes nothing.
void BattleUI_IntermissionController::PickedByPlayers(const IntermissionData& data) {
  if (!data.LatestPickedOption) return;
  for (const auto& c : listOfCards)
    if (auto* card = c.Get(); card && card->optionID == data.LatestPickedOption->ID)
      if (engine::Node* mark = card->pickedImage.Get()) mark->SetActive(true);
}

// The entries are destroyed through their nodes before the list that refers to them is emptied.
void BattleUI_IntermissionController::Clear() {
  for (const auto& e : listOfSpawnedPlayers)
    if (auto* entry = e.Get()) engine::Destroy(entry->node());
  listOfSpawnedPlayers.clear();
  listOfPlayers.clear();
  node()->SetActive(false);
}

// Only template settings are bound; the player lists and the current picker are filled at run
// time.
void BattleUI_IntermissionController::RegisterComponentType() {
  using C = BattleUI_IntermissionController;
  engine::ComponentRegistry::Instance()
      .Register<C>("BattleUI_IntermissionController")
      .Field("mainHeader", &C::mainHeader)
      .Field("cardHolder", &C::cardHolder)
      .Field("participantHolder", &C::participantHolder)
      .Field("playerEntryTemplate", &C::playerEntryTemplate)
      .Field("participantSpacing", &C::participantSpacing)
      .Field("listOfCards", &C::listOfCards);
}

}  // namespace Skarnvald
