// The countdown over a scripted match: each state's message gives its text.
#include <gtest/gtest.h>

#include <string>

#include "battle_ui/round_hud/battle_ui_countdown_controller.h"
#include "battle_ui/testdata/fight_page_fixture.h"
#include "engine/core/node.h"
#include "engine/ui/label.h"
#include "text/translated_term.h"

namespace Skarnvald {
namespace {

using testing::FightPageTest;

TEST_F(FightPageTest, TheCountdownTextFollowsTheMatchStates) {
  EnterBuyRound(3000);
  BattleUI_Page* page = Page();
  ASSERT_NE(page, nullptr);
  BattleUI_CountdownController* countdown = page->countdownController.Get();
  ASSERT_NE(countdown, nullptr);
  engine::Label* label = countdown->textLabel.Get();
  ASSERT_NE(label, nullptr);
  ASSERT_TRUE(countdown->node()->activeInHierarchy()) << "the page shows the countdown in an online match";
  auto shown = [&] { return label->node()->activeInHierarchy(); };

  // Buy round: the starting text and the seconds, until less than a second is left.
  EXPECT_TRUE(shown());
  EXPECT_EQ(label->text(), TranslatedTerm::Battle::BattleStartingIn() + ": \n <size=75>2");
  ASSERT_TRUE(StepUntil([&] { return !shown(); }));
  EXPECT_LE(countdown->timer, BattleUI_CountdownController::HIDE_AT);

  // The buy round's end and the fight blank it; the own fight over first: waiting.
  StartFight();
  EXPECT_EQ(label->text(), "");
  EXPECT_FALSE(shown());
  StepUntilClock(1.2f);
  harness.StepFrame();
  EXPECT_TRUE(shown());
  EXPECT_EQ(label->text(), TranslatedTerm::Battle::WaitingOnOpponents());

  Send(std::string(R"({"action":"endround","countdown":2000,)") + testing::FightPlayers() + "}",
       [&] { return InState(BattleEngine::State::ROUND_END); });
  EXPECT_EQ(label->text(), "");

  // The next buy round counts again, in the smaller size above five seconds.
  Send(testing::FightBuyRound(12000), [&] { return InState(BattleEngine::State::BUY_ROUND); });
  EXPECT_TRUE(shown());
  EXPECT_EQ(label->text(), TranslatedTerm::Battle::BattleStartingIn() + ": \n <size=60>11");
}

}  // namespace
}  // namespace Skarnvald
