// The players panel over a scripted match with the real battlefield: rows for every
// participant, the fight in focus given to the captain panels, and taps on rows routed
// as a pointer would go, into the engine's participant action and the battlefield's focus.
#include <gtest/gtest.h>

#include <string>

#include "app/widgets/button_click_behaviour.h"
#include "battle_ui/players/battle_ui_fighting_captains_controller.h"
#include "battle_ui/players/battle_ui_fighting_captains_stats.h"
#include "battle_ui/players/battle_ui_participant_object.h"
#include "battle_ui/players/battle_ui_participants_controller.h"
#include "battle_ui/testdata/fight_page_fixture.h"
#include "engine/core/node.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_input.h"
#include "game/model/battle_player.h"

namespace Skarnvald {
namespace {

using testing::FightPageTest;

class PlayersPanelMatchTest : public FightPageTest {
 protected:
  BattleUI_ParticipantObject* Row(const std::string& id) const {
    for (BattleUI_ParticipantObject* r : panel->Rows())
      if (r->BattlePlayer && r->BattlePlayer->Stats.ID == id) return r;
    return nullptr;
  }
  bool Visible(const std::string& id) const { return Row(id)->node()->activeSelf(); }
  engine::ClickResult Tap(const std::string& id) {
    const engine::ClickResult r = engine::PointerInput::Tap(engine::PointerInput::CenterOf(*Row(id)->node()));
    harness.StepFrame();
    return r;
  }
  BattleUI_ParticipantsController* panel = nullptr;
};

TEST_F(PlayersPanelMatchTest, ATapOnARowDuringTheFightFocusesThatPlayersBoardAndADeadOneKeepsTheFocus) {
  EnterBuyRound(3000);
  BattleUI_Page* page = Page();
  ASSERT_NE(page, nullptr);
  panel = page->participantController.Get();
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->Rows().size(), 5u);
  EXPECT_TRUE(Row("p5")->defeatedObject.Get()->activeSelf());
  EXPECT_EQ(Row("p3")->healthPointsLabel.Get()->text(), "70");
  EXPECT_EQ(Row("p3")->gemAmountLabel.Get()->text(), "2");
  EXPECT_EQ(Row("p3")->amountOfUnits.Get()->text(), "4");
  // Before the fight a tap does nothing.
  harness.StepSeconds(1.6);  // the rows have rolled in
  EXPECT_FALSE(Tap("p3").clicked);

  StartFight();
  BattlefieldController* bf = Battlefield();
  BattleBoard* primary = bf->battleBoardPrimary;
  BattleBoard* secondary = bf->battleBoardSecondary;
  ASSERT_EQ(bf->ActiveBattleBoard(), primary);
  // The fight in focus is shown by the captain panels, not by rows.
  EXPECT_FALSE(Visible("u-42"));
  EXPECT_FALSE(Visible("p2"));
  EXPECT_TRUE(Visible("p3"));
  BattleUI_FightingCaptainsController* captains = page->fightingCaptainsController.Get();
  ASSERT_NE(captains, nullptr);
  EXPECT_EQ(captains->rightCaptainElement.Get()->playerNameLabel.Get()->text() +
                captains->leftCaptainElement.Get()->playerNameLabel.Get()->text(),
            engine->CurrentBattleInfo()->GetPlayerFromID("u-42")->IsSouthTeam ? "GrelboMe" : "MeGrelbo");
  StepUntilClock(0.5f);

  // A participant knocked out during the fight, still on its board: the focus stays.
  Send(R"({"action":"update-data",)" + testing::FightPlayers(100, 0) + "}",
       [&] { return Row("p4")->defeatedObject.Get()->activeSelf(); });
  const engine::ClickResult dead = Tap("p4");
  EXPECT_TRUE(dead.clicked) << dead.reason;
  EXPECT_EQ(bf->ActiveBattleBoard(), primary);
  // One out of the match before the fight has no board and takes no tap at all.
  EXPECT_FALSE(Tap("p5").clicked);
  EXPECT_EQ(bf->ActiveBattleBoard(), primary);

  // The other fight's player: its board comes into focus, the rows swap.
  const engine::ClickResult other = Tap("p3");
  ASSERT_TRUE(other.clicked) << other.reason;
  EXPECT_EQ(bf->ActiveBattleBoard(), secondary);
  EXPECT_TRUE(secondary->IsBoardShownInFocus);
  EXPECT_FALSE(Visible("p3"));
  EXPECT_TRUE(Visible("u-42"));
  EXPECT_TRUE(Visible("p2"));

  // Back to the own fight through its opponent's row.
  ASSERT_TRUE(Tap("p2").clicked);
  EXPECT_EQ(bf->ActiveBattleBoard(), primary);

  // The round's end: rows by health, shown, no longer taking taps.
  Send(std::string(R"({"action":"endround","countdown":2000,)") + testing::FightPlayers(80, 0) + "}",
       [&] { return InState(BattleEngine::State::ROUND_END); });
  for (const char* id : {"u-42", "p2", "p3", "p4", "p5"}) EXPECT_TRUE(Visible(id)) << id;
  EXPECT_EQ(Row("p4")->node()->GetSiblingIndex(), 3) << "the knocked-out keep creation order at the bottom";
  EXPECT_EQ(Row("p5")->node()->GetSiblingIndex(), 4);
  EXPECT_EQ(Row("p2")->node()->GetSiblingIndex(), 0);
  EXPECT_EQ(Row("u-42")->node()->GetSiblingIndex(), 1);
  EXPECT_EQ(Row("u-42")->healthPointsLabel.Get()->text(), "80");
  EXPECT_FALSE(captains->leftCaptainElement.Get()->node()->activeSelf());
  EXPECT_FALSE(Tap("p3").clicked);
}

}  // namespace
}  // namespace Skarnvald
