// The gold-gain sign over a scripted match: the round's end that carries the own
// player's post-round record brings the sign with that round's rows.
#include <gtest/gtest.h>

#include <string>

#include "battle_ui/round_hud/battle_ui_gold_gain_sign_controller.h"
#include "battle_ui/shop/battle_ui_coin_price_icon.h"
#include "battle_ui/testdata/fight_page_fixture.h"
#include "engine/core/node.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"

namespace Skarnvald {
namespace {

using testing::FightPageTest;

// Plays a whole round through the connection's messages, so the path from the endround message to
// the sign's rows is tested rather than the sign alone.
TEST_F(FightPageTest, TheRoundsEndWithThePostRoundRecordShowsTheSign) {
  EnterBuyRound(3000);
  BattleUI_Page* page = Page();
  ASSERT_NE(page, nullptr);
  BattleUI_GoldGainSignController* sign = page->goldGainSignController.Get();
  ASSERT_NE(sign, nullptr);
  // Hidden before the fight, so the later activeSelf check can pass only if something in between
  // showed the sign.
  EXPECT_FALSE(sign->node()->activeSelf());
  StartFight();

  std::string players = testing::FightPlayers(92);
  const std::string own = R"("id":"u-42","name":"Me","health":92)";
  // Splices the record in right behind the own player's health. If the fixture's text ever
  // differs, find returns npos and replace throws std::out_of_range, which fails the test here.
  players.replace(players.find(own), own.size(),
                  own + R"(,"postRoundData":{"goldTotal":7,"gold":{"round":5,"interest":2},"hpTotal":-8})");
  Send(R"({"action":"endround","countdown":2000,)" + players + "}",
       [&] { return InState(BattleEngine::State::ROUND_END); });
  ASSERT_TRUE(sign->node()->activeSelf());
  EXPECT_TRUE(sign->roundGainHolder.Get()->activeSelf());
  EXPECT_EQ(sign->roundGainCoin.Get()->label.Get()->text(), "5");
  EXPECT_TRUE(sign->interestGainHolder.Get()->activeSelf());
  EXPECT_FALSE(sign->winStreakGainHolder.Get()->activeSelf());
  // The loss text begins with a space, so -8 and the text join as "-8 Health loss".
  EXPECT_EQ(sign->healthLossLabel.Get()->text(), "-8 Health loss");
  EXPECT_EQ(sign->totalGainCoin.Get()->label.Get()->text(), "7");
  // The fade takes time, so frames are stepped until alpha passes 0.99.
  ASSERT_TRUE(StepUntil([&] { return sign->canvasGroup.Get()->alpha() > 0.99f; }));
}

}  // namespace
}  // namespace Skarnvald
