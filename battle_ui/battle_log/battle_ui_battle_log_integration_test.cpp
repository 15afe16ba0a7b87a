// The battle log over a scripted match with the real battlefield: every hit one of the
// player's units dealt in the report reaches the log through the engine and the page.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "battle_ui/battle_log/battle_log_object.h"
#include "battle_ui/battle_log/battle_ui_battle_log.h"
#include "battle_ui/testdata/fight_page_fixture.h"
#include "engine/core/node.h"

namespace Skarnvald {
namespace {

using testing::FightPageTest;

// Plays one scripted fight and compares the log's totals with sums taken from the script, then
// follows the rows through the phases up to the clear.
TEST_F(FightPageTest, TheLogTotalsPerUnitAreTheSumsOfTheOwnUnitsHitsAndTheNextBuyRoundEndClearsIt) {
  EnterBuyRound(3000);
  BattleUI_Page* page = Page();
  ASSERT_NE(page, nullptr);
  BattleUI_BattleLog* log = page->battleLogController.Get();
  ASSERT_NE(log, nullptr);
  EXPECT_FALSE(log->node()->activeSelf()) << "hidden until the first fight";

  StartFight();
  EXPECT_TRUE(log->node()->activeSelf()) << "shown at the first fight";
  StepUntilClock(3.1f);

  const std::map<std::string, int> expected = testing::DamageDealtBy("u-42", testing::kFightRound);
  // Pins the fixture's own sums first, so a changed script fails here and is not mistaken for a
  // fault of the log.
  ASSERT_EQ(expected, (std::map<std::string, int>{{"m1", 85}, {"m2", 60}})) << "the script itself";
  std::map<std::string, int> logged;
  // Two rows with the same battle id would overwrite each other in this map, which is why the
  // number of rows is checked separately below.
  for (BattleLogObject* row : log->Rows()) logged[row->battleID] = int(row->totalDamageDealt);
  EXPECT_EQ(logged, expected) << "no opponent's hit, every own hit";
  ASSERT_EQ(log->Rows().size(), 2u);
  BattleLogObject* top = log->Rows()[0];
  EXPECT_EQ(top->battleID, "m1");
  // Of the 85 points of m1, 70 are normal and none magic; the remaining 15 come from the drain
  // hit.
  EXPECT_EQ(top->normalDamageDealt, 70);
  EXPECT_EQ(top->magicDamageDealt, 0) << "the drain hit counts in the total only";
  EXPECT_EQ(log->Rows()[1]->magicDamageDealt, 60);

  Send(std::string(R"({"action":"endround","countdown":2000,)") + testing::FightPlayers() + "}",
       [&] { return InState(BattleEngine::State::ROUND_END); });
  Send(testing::FightBuyRound(3000), [&] { return InState(BattleEngine::State::BUY_ROUND); });
  EXPECT_EQ(log->Rows().size(), 2u) << "kept through the buy round";
  Send(R"({"action":"buyroundend","countdown":1000})", [&] { return InState(BattleEngine::State::BUY_ROUND_END); });
  EXPECT_TRUE(log->Rows().empty());
  // Rows leaves out rows being destroyed, so the raw list is checked too: it must hold no stale
  // entries.
  EXPECT_TRUE(log->instantiatedLogObjects.empty());
}

}  // namespace
}  // namespace Skarnvald
