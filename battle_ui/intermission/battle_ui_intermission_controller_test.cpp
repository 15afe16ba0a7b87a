// The embedded bonus-round panel, put together from the dialog template's parts.
#include "battle_ui/intermission/battle_ui_intermission_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle_ui/intermission/battle_ui_intermission_card_object.h"
#include "battle_ui/intermission/battle_ui_intermission_player_object.h"
#include "battle_ui/intermission/intermission_modal.h"
#include "battle_ui/testdata/battle_ui_fixture.h"
#include "engine/core/node.h"
#include "engine/ui/label.h"

namespace Skarnvald {
namespace {

// Only the id and the name are set, which is what ordering and showing an entry need here.
std::shared_ptr<BattlePlayer> Player(const std::string& id, const std::string& name) {
  auto p = std::make_shared<BattlePlayer>();
  p->Stats.ID = id;
  p->Stats.Name = name;
  return p;
}

class IntermissionControllerTest : public testing::BattleUITest {};

// Walks the panel through one whole life: setup, a turn, a pick and the clearing.
TEST_F(IntermissionControllerTest, ShowsThePlayersInPickingOrderTheTurnAndThePickedCardWithoutDealing) {
  std::string error;
  auto t = engine::ContentStore::Of(harness.world()).LoadTemplateNow("Modals/BattleIntermission Landscape", error);
  ASSERT_TRUE(t) << error;
  engine::Node* node = t->Instantiate(GUIManager::Page()->pageHolder.Get());
  harness.StepFrame();
  auto* modal = node->GetComponent<Intermission_Modal>();
  // The panel sits on the dialog's own node and borrows its slots, so hiding the panel hides the
  // dialog as well.
  auto* panel = node->AddComponent<BattleUI_IntermissionController>();
  panel->participantHolder = modal->participantHolder;
  panel->playerEntryTemplate = modal->playerEntryTemplate;
  panel->listOfCards = modal->listOfCards;
  BattleUI_IntermissionCardObject* first = panel->listOfCards[0].Get();
  // Made visible beforehand, so that finding it hidden after Setup means something. The id is set
  // by hand because the panel assigns none.
  first->node()->SetActive(true);
  first->optionID = "o1";

  BattleInfo info;
  info.Players.emplace();
  info.Players->try_emplace("a", Player("a", "Ann"));
  info.Players->try_emplace("b", Player("b", "Bob"));
  info.Players->try_emplace("c", Player("c", "Cid"));  // not picking
  IntermissionData data;
  data.PlayerOrder = std::vector<std::string>{"b", "a"};
  panel->Setup(data, info);
  for (const auto& c : panel->listOfCards) EXPECT_FALSE(c.Get()->node()->activeSelf());
  // Three players joined but only two are in the order, so Cid gets no entry.
  ASSERT_EQ(panel->listOfSpawnedPlayers.size(), 2u);
  EXPECT_EQ(panel->listOfSpawnedPlayers[0].Get()->playerNameHeader.Get()->text(), "Bob");
  // The second entry carries place 2: entries count from 0, the places shown from 1.
  EXPECT_EQ(panel->listOfSpawnedPlayers[1].Get()->pickHeader.Get()->text(), "2. PICK");

  // Ann is second in the order, so the turn image must be on entry 1 and off entry 0.
  data.LatestActivePlayerID = "a";
  panel->NextPlayersTurn(data);
  EXPECT_FALSE(panel->listOfSpawnedPlayers[0].Get()->myTurnImage.Get()->activeSelf());
  EXPECT_TRUE(panel->listOfSpawnedPlayers[1].Get()->myTurnImage.Get()->activeSelf());

  // Fresh data with just the picked option's id is enough to set the mark.
  IntermissionData pick;
  pick.LatestPickedOption.emplace();
  pick.LatestPickedOption->ID = "o1";
  panel->PickedByPlayers(pick);
  EXPECT_TRUE(first->pickedImage.Get()->activeSelf());

  panel->Clear();
  // The holder's children are counted after a frame has passed since the entries were destroyed.
  harness.StepFrame();
  EXPECT_TRUE(panel->listOfSpawnedPlayers.empty());
  EXPECT_EQ(modal->participantHolder.Get()->childCount(), 0);
  EXPECT_FALSE(node->activeSelf());
}

}  // namespace
}  // namespace Skarnvald
