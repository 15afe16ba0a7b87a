// The bonus round in a match against the scripted match server: the dialog opened on the
// intermission start, its cards dealt and flipped, the pick timer of the connection
// settings, the pick sent from a card pressed through the pointer routing, the picked card
// marked, and the dialog gone after the end. Also: more options than card slots, and a
// back press that closes the dialog while another dialog takes the modal slot.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/pages/back_logic.h"
#include "app/pages/modal.h"
#include "battle/testdata/match_script.h"
#include "battle_ui/bench/battle_ui_board_unit_counter.h"
#include "battle_ui/intermission/battle_ui_intermission_card_object.h"
#include "battle_ui/intermission/battle_ui_intermission_player_object.h"
#include "battle_ui/intermission/intermission_modal.h"
#include "battle_ui/shop/battle_ui_coin_price_icon.h"
#include "battle_ui/shop/battle_ui_shop_button.h"
#include "battle_ui/testdata/battle_page_match_fixture.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "text/translated_term.h"

namespace Skarnvald {
namespace {

using B = TranslatedTerm::Battle;

std::string Text(const engine::Weak<engine::Label>& label) { return label.Get() ? label.Get()->text() : "<none>"; }

constexpr const char* kFourOptions =
    R"({"action":"catchup-intermission","playerOrder":["p2","u-42"],"activePlayer":"p2","options":[)"
    R"({"id":"o1","type":"gold","gold":5},{"id":"o2","type":"health","health":10},)"
    R"({"id":"o3","type":"armySize","armySizeUpgrade":1},{"id":"o4","type":"random"}]})";

std::string Next(const std::string& player) {
  return R"({"action":"catchup-next","activePlayer":")" + player + R"("})";
}
std::string Pick(const std::string& option, const std::string& type, const std::string& by) {
  return R"({"action":"catchup-pick","option":{"id":")" + option + R"(","type":")" + type + R"(","pickedBy":")" + by +
         R"("}})";
}

class IntermissionMatchTest : public testing::BattlePageMatchFixture {
 protected:
  // Enters the match up to its first buy round, the pick time set to `pickMs`.
  void EnterMatch(int pickMs = 3000) {
    BattlePageMatchFixture::EnterMatch(
        {testing::OnCommand("connect", {}),
         testing::OnCommand("status", {testing::Reply(testing::StatusReply().text)}, false)});
    // What the lobby's hand-off keeps for the match.
    BattleManager::ConnectionSettings()->timerSettings.catchupPick = pickMs;
  }
  // Starts the intermission with `message` and waits until its dialog is shown.
  Intermission_Modal* StartIntermission(const std::string& message) {
    Push(message, [&] {
      auto* m = CurrentModal<Intermission_Modal>();
      return m && GUIManager::Modal()->ModalIsVisible() && !GUIManager::Modal()->IsAnimating();
    });
    return CurrentModal<Intermission_Modal>();
  }
  std::vector<BattleUI_IntermissionCardObject*> Cards(Intermission_Modal& m) const {
    std::vector<BattleUI_IntermissionCardObject*> out;
    for (const auto& c : m.listOfCards) out.push_back(c.Get());
    return out;
  }
};

TEST_F(IntermissionMatchTest, CardsAreDealtTheTimerRunsAndAPressedCardSendsItsPick) {
  EnterMatch(3000);
  Intermission_Modal* modal = StartIntermission(kFourOptions);
  ASSERT_NE(modal, nullptr);
  EXPECT_EQ(BattleUI_Page::CurrentUIState(), UIState::INTERMISSION);
  EXPECT_EQ(Page()->intermissionModal.Get(), modal);
  EXPECT_EQ(Text(modal->mainHeader), "Bonus round!");

  // Four cards, face down, each with its option's texts.
  std::vector<BattleUI_IntermissionCardObject*> cards = Cards(*modal);
  ASSERT_EQ(cards.size(), 4u);
  struct Face {
    const char* id;
    std::string title, reward;
  };
  const Face faces[] = {
      {"o1", B::BonusRoundGemHeader(), "5 " + B::BonusRoundGemText()},
      {"o2", B::BonusRoundHealthHeader(), B::BonusRoundHealthText() + " 10"},
      {"o3", B::BonusRoundArmyHeader(), B::BonusRoundArmyText() + " 1"},
      {"o4", B::BonusRoundRandomHeader(), B::BonusRoundRandomText()},
  };
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(faces[i].id);
    ASSERT_NE(cards[i], nullptr);
    EXPECT_TRUE(cards[i]->node()->activeSelf());
    EXPECT_EQ(cards[i]->optionID, faces[i].id);
    EXPECT_EQ(Text(cards[i]->cardNameLabel), faces[i].title);
    EXPECT_EQ(Text(cards[i]->cardRewardLabel), faces[i].reward);
    EXPECT_TRUE(cards[i]->cardBack.Get()->activeSelf());
    EXPECT_FALSE(cards[i]->cardFront.Get()->activeSelf());
  }
  // The players in picking order, numbered from 1.
  ASSERT_EQ(modal->listOfSpawnedPlayers.size(), 2u);
  EXPECT_EQ(Text(modal->listOfSpawnedPlayers[0].Get()->playerNameHeader), "Grelbo");
  EXPECT_EQ(Text(modal->listOfSpawnedPlayers[0].Get()->pickHeader), "1. PICK");
  EXPECT_EQ(Text(modal->listOfSpawnedPlayers[1].Get()->playerNameHeader), "Me");
  EXPECT_EQ(Text(modal->listOfSpawnedPlayers[1].Get()->pickHeader), "2. PICK");

  // After two seconds and the stagger the cards are face up, at rest.
  StepSeconds(4.5f);
  for (auto* card : cards) {
    EXPECT_FALSE(card->cardBack.Get()->activeSelf());
    EXPECT_TRUE(card->cardFront.Get()->activeSelf());
    EXPECT_NEAR(card->node()->localScale().x, card->scaleSize, 1e-3f);
    EXPECT_NEAR(card->EulerAngles().y, 0.0f, 1e-3f);
  }

  // The other player's turn: the header names them, and a pressed card sends nothing.
  Push(Next("p2"), [&] { return modal->CurrentPickingPlayer == "p2"; });
  EXPECT_EQ(Text(modal->mainHeader), "Grelbo is now picking");
  Press(cards[0]->node());
  StepFrames(3);
  EXPECT_TRUE(SentCommands("pick-catchup").empty());
  Push(Pick("o1", "gold", "p2"), [&] { return Text(cards[0]->captainNameLabel) == "Grelbo"; });
  EXPECT_EQ(Text(modal->countdownLabel), "");

  // The own turn: the timer of the connection settings counts 3, 2, 1 and goes away.
  Push(Next("u-42"), [&] { return modal->CurrentPickingPlayer == "u-42"; });
  EXPECT_EQ(Text(modal->mainHeader), "Me is now picking");
  std::vector<std::string> shown;
  ASSERT_TRUE(StepUntil([&] {
    const std::string t = Text(modal->countdownLabel);
    if (shown.empty() || shown.back() != t) shown.push_back(t);
    return !modal->timerIsActive;
  }));
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", ""}));

  // A pressed card sends its pick once; a second press sends nothing.
  Press(cards[1]->node());
  Press(cards[2]->node());
  ASSERT_TRUE(StepUntil([&] { return !SentCommands("pick-catchup").empty(); }));
  StepFrames(10);
  EXPECT_EQ(SentCommands("pick-catchup"), (std::vector<std::string>{R"({"cmd":"pick-catchup","id":"o2"})"}));
  EXPECT_TRUE(modal->HasClaimedCard);

  // The server's pick marks the card with the player's name.
  Push(Pick("o2", "health", "u-42"));
  StepSeconds(1);
  EXPECT_TRUE(cards[1]->pickedImage.Get()->activeSelf());
  EXPECT_EQ(Text(cards[1]->captainNameLabel), "Me");
  EXPECT_NEAR(cards[1]->alphaGroupPlayerSelect.Get()->alpha(), 1.0f, 1e-3f);
  ASSERT_TRUE(modal->currentPlayedPick);
  EXPECT_EQ(modal->currentPlayedPick->ID, "o2");

  // The end: back to playing at once, the dialog gone two seconds later.
  Push(R"({"action":"catchup-end"})", [] { return BattleUI_Page::CurrentUIState() == UIState::PLAYING; });
  EXPECT_NE(CurrentModal<Intermission_Modal>(), nullptr);
  StepSeconds(2.5f);
  EXPECT_EQ(GUIManager::Modal()->CurrentModal(), nullptr);
  EXPECT_FALSE(GUIManager::Modal()->ModalIsVisible());
}

TEST_F(IntermissionMatchTest, OptionsBeyondTheCardSlotsAreLeftOutWithAnError) {
  EnterMatch();
  std::string options;
  for (int i = 1; i <= 6; ++i)
    options += (i > 1 ? "," : "") + std::string(R"({"id":"x)") + std::to_string(i) + R"(","type":"gold","gold":)" +
               std::to_string(i) + "}";
  Intermission_Modal* modal = StartIntermission(
      R"({"action":"catchup-intermission","playerOrder":["u-42","p2"],"activePlayer":"u-42","options":[)" + options +
      "]}");
  ASSERT_NE(modal, nullptr);
  EXPECT_TRUE(LogHas("6 bonus options for 4 card slots"));
  EXPECT_EQ(modal->listOfOptions.size(), 6u);
  std::vector<std::string> dealt;
  for (auto* card : Cards(*modal))
    if (card && card->node()->activeSelf()) dealt.push_back(card->optionID);
  EXPECT_EQ(dealt, (std::vector<std::string>{"x1", "x2", "x3", "x4"}));
  // The dealt cards still work: the own turn's pick goes out.
  Push(Next("u-42"));
  StepSeconds(4.5f);  // face up, at rest
  // The debug build shows the run's first error in a dialog over everything: closed as a
  // player would.
  const engine::RaycastResult hit =
      engine::PointerInput::Current()->HitAt(engine::PointerInput::CenterOf(*Cards(*modal)[3]->node()));
  ASSERT_TRUE(hit.node && hit.node->parent());
  Press(hit.node->parent()->Find("Close Button"));
  ASSERT_TRUE(StepUntil([&] {
    return engine::PointerInput::Current()->HitAt(engine::PointerInput::CenterOf(*Cards(*modal)[3]->node())).node !=
           hit.node;
  }));
  Press(Cards(*modal)[3]->node());
  ASSERT_TRUE(StepUntil([&] { return !SentCommands("pick-catchup").empty(); }));
  EXPECT_EQ(SentCommands("pick-catchup").front(), R"({"cmd":"pick-catchup","id":"x4"})");
}

TEST_F(IntermissionMatchTest, AnIntermissionWithoutOptionsShowsNoEmptyBonusRound) {
  EnterMatch();
  for (const char* message :
       {R"({"action":"catchup-intermission","playerOrder":["u-42","p2"],"activePlayer":"u-42","options":[]})",
        R"({"action":"catchup-intermission","playerOrder":["u-42","p2"],"activePlayer":"u-42"})"}) {
    SCOPED_TRACE(message);
    Push(message);
    StepSeconds(1.0f);
    EXPECT_EQ(CurrentModal<Intermission_Modal>(), nullptr);
    EXPECT_NE(BattleUI_Page::CurrentUIState(), UIState::INTERMISSION);
  }
  EXPECT_TRUE(LogHas("an intermission without options: no bonus round is shown"));
  // A later intermission with options is dealt as usual.
  ASSERT_NE(StartIntermission(kFourOptions), nullptr);
}

TEST_F(IntermissionMatchTest, BackClosesTheDialogAndItsEndLeavesTheNextDialogOpen) {
  EnterMatch();
  ASSERT_NE(StartIntermission(kFourOptions), nullptr);
  // Back hides the dialog; the page keeps no dialog to forward to.
  BackLogic::GoBack();
  ASSERT_TRUE(StepUntil([&] { return GUIManager::Modal()->CurrentModal() == nullptr; }));
  EXPECT_EQ(Page()->intermissionModal.Get(), nullptr);

  // Another dialog takes the slot while the bonus round goes on to its end.
  GUIManager::Modal()->SetModalAndShow(ModalType::GENERIC_CONFIRM);
  ASSERT_TRUE(StepUntil([&] {
    Modal* m = GUIManager::Modal()->CurrentModal();
    return m && m->Type() == ModalType::GENERIC_CONFIRM && !GUIManager::Modal()->IsAnimating();
  }));
  Modal* other = GUIManager::Modal()->CurrentModal();
  Push(Next("u-42"));
  Push(Pick("o2", "health", "u-42"));
  // Socket messages can take longer than a few frames on a loaded machine.
  Push(R"({"action":"catchup-end"})", [&] { return BattleUI_Page::CurrentUIState() == UIState::PLAYING; });
  StepSeconds(3);
  EXPECT_EQ(GUIManager::Modal()->CurrentModal(), other);
  EXPECT_TRUE(GUIManager::Modal()->ModalIsVisible());
  EXPECT_TRUE(SentCommands("pick-catchup").empty());
}

}  // namespace
}  // namespace Skarnvald

namespace Skarnvald {
namespace {

TEST_F(IntermissionMatchTest, TheOwnPickPlaysItsGainOnThePageAsTheDialogCloses) {
  EnterMatch(3000);
  BattleUI_Page* page = Page();
  BattleUI_CoinPriceIcon* gems = page->shopButtonController.Get()->gemCount.Get();
  BattleUI_BoardUnitCounter* counter = page->boardUnitCounter.Get();
  ASSERT_NE(gems, nullptr);
  ASSERT_NE(counter, nullptr);
  const int held = gems->currentAmountOfGems;
  struct Case {
    IntermissionData::OptionType type;
    int lowestGems;  // the gem counter's lowest figure while the gain plays
    bool pulse;      // the army-size counter grows
  };
  for (const Case& c : {Case{IntermissionData::OptionType::GOLD, held - 5, false},
                        Case{IntermissionData::OptionType::ARMY_SIZE_UPGRADE, held, true},
                        Case{IntermissionData::OptionType::UNIT, held, false}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Intermission_Modal* modal = StartIntermission(kFourOptions);
    ASSERT_NE(modal, nullptr);
    IntermissionData::Option pick;
    pick.Type = c.type;
    pick.Gold = 5;
    pick.ArmySizeUpgrade = 1;
    modal->currentPlayedPick = pick;
    Push(R"({"action":"catchup-end"})");
    int lowest = held;
    float largest = 1;
    const double until = harness.world().time() + 4;
    ASSERT_TRUE(StepUntil(
        [&] {
          lowest = std::min(lowest, std::stoi(gems->label.Get()->text()));
          largest = std::max(largest, counter->node()->localScale().x);
          return harness.world().time() >= until;
        },
        std::chrono::seconds(30)));
    EXPECT_EQ(GUIManager::Modal()->CurrentModal(), nullptr);
    EXPECT_EQ(lowest, c.lowestGems);
    EXPECT_EQ(gems->label.Get()->text(), std::to_string(held)) << "the count ends at the gold held";
    EXPECT_EQ(largest > 1.3f, c.pulse) << largest;
  }
}

}  // namespace
}  // namespace Skarnvald
