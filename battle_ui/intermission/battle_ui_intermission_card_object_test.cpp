// The bonus cards' faces and the dialog's pick timer, on the dialog's own template.
#include "battle_ui/intermission/battle_ui_intermission_card_object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle_ui/intermission/intermission_modal.h"
#include "battle_ui/testdata/battle_ui_fixture.h"
#include "engine/core/node.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/helpers/localize_helper.h"
#include "text/translated_term.h"

namespace Skarnvald {
namespace {

using OptionType = IntermissionData::OptionType;
using B = TranslatedTerm::Battle;

// A missing label gives a visible placeholder, so a comparison fails with a readable value instead
// of a crash.
std::string Text(const engine::Weak<engine::Label>& label) { return label.Get() ? label.Get()->text() : "<none>"; }

// Loads the landscape dialog and hands each test the dialog and its first card, so the slots under
// test are wired by the template.
class IntermissionTemplateTest : public testing::BattleUITest {
 protected:
  // A fatal assertion here keeps the test body from running, so the tests use modal and card
  // without checking them.
  void SetUp() override {
    BattleUITest::SetUp();
    std::string error;
    auto t = engine::ContentStore::Of(harness.world()).LoadTemplateNow("Modals/BattleIntermission Landscape", error);
    ASSERT_TRUE(t) << error;
    engine::Node* node = t->Instantiate(GUIManager::Page()->pageHolder.Get());
    harness.StepFrame();
    modal = node->GetComponent<Intermission_Modal>();
    ASSERT_NE(modal, nullptr);
    ASSERT_EQ(modal->listOfCards.size(), 4u);
    card = modal->listOfCards[0].Get();
    ASSERT_NE(card, nullptr);
  }
  // Every amount is set whatever the type, and all differ, so a card that reads the wrong field
  // shows the wrong number.
  static IntermissionData::Option Option(OptionType type) {
    IntermissionData::Option o;
    o.ID = "o";
    o.Type = type;
    o.Gold = 7;
    o.Health = 12;
    o.ArmySizeUpgrade = 2;
    return o;
  }

  Intermission_Modal* modal = nullptr;
  BattleUI_IntermissionCardObject* card = nullptr;
};

// Covers the types whose reward is a fixed text or a text with one number. Running them all on one
// card also shows that each Setup replaces the texts of the one before.
TEST_F(IntermissionTemplateTest, EachOptionTypeGetsItsTitleAndRewardWithTheNumberWhereItBelongs) {
  struct Case {
    OptionType type;
    std::string title, reward;
  };
  const Case cases[] = {
      {OptionType::RANDOM, B::BonusRoundRandomHeader(), B::BonusRoundRandomText()},
      {OptionType::GOLD, B::BonusRoundGemHeader(), "7 " + B::BonusRoundGemText()},
      {OptionType::HEALTH, B::BonusRoundHealthHeader(), B::BonusRoundHealthText() + " 12"},
      {OptionType::ARMY_SIZE_UPGRADE, B::BonusRoundArmyHeader(), B::BonusRoundArmyText() + " 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // Hidden first, so that the check below proves Setup brings the card back.
    card->node()->SetActive(false);
    card->Setup(Option(c.type), modal);
    EXPECT_TRUE(card->node()->activeSelf());
    EXPECT_EQ(card->option, c.type);
    EXPECT_EQ(Text(card->cardNameLabel), c.title);
    EXPECT_EQ(Text(card->cardRewardLabel), c.reward);
    EXPECT_FALSE(card->UnitHolder.Get()->activeSelf());
    EXPECT_TRUE(card->cardBack.Get()->activeSelf());
    EXPECT_FALSE(card->cardFront.Get()->activeSelf());
  }
}

// Three units for two slots: 2 goes right, 9 goes left and is then replaced by 14. The reward line
// still lists all three, with a space after the last name.
TEST_F(IntermissionTemplateTest, AUnitCardFillsTheRightSlotFirstAndTheLeftSlotWithTheLastUnit) {
  IntermissionData::Option o = Option(OptionType::UNIT);
  o.Units = std::vector<int>{2, 9, 14};
  card->Setup(o, modal);
  auto name = [](int id) { return LocalizeHelper::GetUnitNameFromID(id).value_or(""); };
  // If these two names were equal, the slot checks could not tell the units apart.
  ASSERT_NE(name(2), name(14));
  EXPECT_EQ(Text(card->cardRewardLabel),
            B::BonusRoundUnitText() + " " + name(2) + " " + name(9) + " " + name(14) + " ");
  EXPECT_EQ(Text(card->rightName), name(2));
  EXPECT_EQ(Text(card->leftName), name(14));
  EXPECT_TRUE(card->rightUnitSat);
  EXPECT_TRUE(card->UnitHolder.Get()->activeSelf());
}

// The gold reward serves as the known content that neither call may change; the two differ only in
// whether the card stays visible.
TEST_F(IntermissionTemplateTest, NoneHidesTheCardAndAnUnknownTypeLeavesItAsItIs) {
  card->Setup(Option(OptionType::GOLD), modal);
  const std::string reward = Text(card->cardRewardLabel);
  // The cast makes a value that no case of the switch handles.
  card->DataSwitchProcess(Option(static_cast<OptionType>(9)));
  EXPECT_TRUE(card->node()->activeSelf());
  EXPECT_EQ(Text(card->cardRewardLabel), reward);
  card->DataSwitchProcess(Option(OptionType::NONE));
  EXPECT_FALSE(card->node()->activeSelf());
  EXPECT_EQ(Text(card->cardRewardLabel), reward);
}

// 4.6 rounds up to 5, and the label then counts down to 1 and goes blank without showing 0.
TEST_F(IntermissionTemplateTest, TheTimerRoundsToWholeSecondsAndGoesAwayAtNineTenths) {
  modal->ActivateTimer(4.6f);
  harness.StepFrame();
  EXPECT_EQ(Text(modal->countdownLabel), "5");
  std::vector<std::string> shown{"5"};
  // The bound of 600 frames ends the test even if the timer never stops. Only changes of the label
  // are recorded, so the list holds each text once per appearance.
  for (int i = 0; i < 600 && modal->timerIsActive; ++i) {
    harness.StepFrame();
    if (shown.back() != Text(modal->countdownLabel)) shown.push_back(Text(modal->countdownLabel));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1", ""}));
  EXPECT_LE(modal->timer, Intermission_Modal::TIMER_END);
  // Together with the check above, this pins the stop to within 0.05 of the limit.
  EXPECT_GT(modal->timer, Intermission_Modal::TIMER_END - 0.05f);
}

// Steps through the reveal and samples it at three moments: during the shake, after the face is
// replaced, and when everything has settled.
TEST_F(IntermissionTemplateTest, ARandomCardShakesBurstsAndShowsTheRevealedOptionBeforeGreyingOut) {
  card->Setup(Option(OptionType::RANDOM), modal);
  card->FlipCard(0);
  // The flip lasts 1.5 seconds and is given time to end, so its turns do not mix with the shake.
  harness.StepFrames(120);
  BattlePlayer picker;
  picker.Stats.Name = "Ann";
  IntermissionData::Option revealed = Option(OptionType::GOLD);
  // The card's path depends on the true passed to SetPlayerChosen; its code does not read this
  // flag.
  revealed.WasRandom = true;
  card->SetPlayerChosen(picker, revealed, true);
  EXPECT_EQ(Text(card->captainNameLabel), "Ann");
  harness.StepFrames(30);  // still shaking: the random face
  EXPECT_EQ(Text(card->cardNameLabel), B::BonusRoundRandomHeader());
  // The mark has to wait for GreyOutAnimation, which a random card reaches only after its burst
  // has shrunk.
  EXPECT_FALSE(card->pickedImage.Get()->activeSelf());
  harness.StepFrames(45);  // the burst has grown: the revealed face under it
  EXPECT_EQ(Text(card->cardNameLabel), B::BonusRoundGemHeader());
  EXPECT_EQ(Text(card->cardRewardLabel), "7 " + B::BonusRoundGemText());
  harness.StepFrames(90);  // burst gone, greyed out, marked
  EXPECT_NEAR(card->explosionFront.Get()->node()->localScale().x, 0, 1e-3f);
  EXPECT_TRUE(card->pickedImage.Get()->activeSelf());
  EXPECT_NEAR(card->cardFrameFront.Get()->color().r, 0, 1e-3f);
  // The swell to 1.6 must be over, with the card back at its layout size.
  EXPECT_NEAR(card->node()->localScale().x, card->scaleSize, 1e-3f);
}

// Plays two turns seen by the human player a: first the bot b picks, then a. The timer and the
// right to claim both have to follow the active player.
TEST_F(IntermissionTemplateTest, ABotsTurnShowsTheHeaderButNoTimer) {
  auto player = [](const std::string& id, const std::string& name, bool bot) {
    auto p = std::make_shared<BattlePlayer>();
    p->Stats.ID = id;
    p->Stats.Name = name;
    p->Stats.IsBot = bot;
    return p;
  };
  BattleInfo info;
  info.Players.emplace();
  info.Players->try_emplace("a", player("a", "Ann", false));
  info.Players->try_emplace("b", player("b", "Botty", true));
  IntermissionData data;
  // The bot is placed first, so the local player begins by waiting.
  data.PlayerOrder = std::vector<std::string>{"b", "a"};
  modal->Setup(data, info, "a", nullptr);
  data.LatestActivePlayerID = "b";
  modal->NextPlayersTurn(data);
  EXPECT_EQ(Text(modal->mainHeader), "Botty is now picking");
  EXPECT_FALSE(modal->timerIsActive);
  // A press in someone else's turn sends nothing and claims nothing.
  modal->ClaimCard("o1");
  EXPECT_FALSE(modal->HasClaimedCard);
  data.LatestActivePlayerID = "a";
  modal->NextPlayersTurn(data);
  EXPECT_TRUE(modal->timerIsActive);
  EXPECT_EQ(modal->timer, 5.0f);  // the default pick time without a match's settings
  // The same press that was ignored a moment ago now counts, because the turn has moved to the
  // local player.
  modal->ClaimCard("o1");
  EXPECT_TRUE(modal->HasClaimedCard);
}

}  // namespace
}  // namespace Skarnvald
