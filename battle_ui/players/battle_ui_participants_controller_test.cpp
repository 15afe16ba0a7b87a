/*
 * Feeds hand-made players to the participants panel and the captain panels of a landscape page,
 * then reads back labels, bars, active flags and sibling order. Update is the way in for the rows:
 * it turns a list of players into the map the panel takes, with "me" as the local player's id. The
 * first Update creates the rows and later ones only refresh them, so each panel test decides its
 * row set with its first call. Effects that take time move on only as the harness is stepped. The
 * number formatting test at the end needs no page.
 */
#include "battle_ui/players/battle_ui_participants_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/widgets/button_click_behaviour.h"
#include "battle_ui/players/battle_ui_fighting_captains_controller.h"
#include "battle_ui/players/battle_ui_fighting_captains_stats.h"
#include "battle_ui/players/battle_ui_participant_object.h"
#include "battle_ui/round_hud/whole_number_text.h"
#include "battle_ui/testdata/battle_ui_fixture.h"
#include "engine/core/node.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/model/battle_player.h"

namespace Skarnvald {
namespace {

// No maximum health is given, because a row measures its bar against the first health it sees. No
// captain is set either; a test that needs one adds it to the returned player.
std::shared_ptr<BattlePlayer> Player(const std::string& id, int health, int gold = 3, int army = 2) {
  auto p = std::make_shared<BattlePlayer>();
  p->Stats.ID = id;
  p->Stats.Name = "Name " + id;
  p->Stats.Health = health;
  p->Stats.Gold = gold;
  p->Stats.MaxBoardUnits = army;
  return p;
}

class PlayersPanelTest : public testing::BattleUITest {
 protected:
  void SetUp() override {
    BattleUITest::SetUp();
    // A fatal assertion in the base SetUp only leaves that function, so without this check the
    // page would be built on a half-made fixture.
    if (HasFatalFailure()) return;
    page = MakePage(GameFormatType::LANDSCAPE);
    ASSERT_NE(page, nullptr);
    panel = page->participantController.Get();
    ASSERT_NE(panel, nullptr);
  }
  void Update(std::vector<std::shared_ptr<BattlePlayer>> players) {
    BattleInfo::PlayerMap map;
    // With a repeated id the first player stays and the later one is ignored.
    for (auto& p : players) map.try_emplace(p->Stats.ID, p);
    panel->SetupAndUpdateParticipants(map, "me", page);
  }
  // Callers use the result without a null check, so the id must have been in the first Update of
  // the test.
  BattleUI_ParticipantObject* Row(const std::string& id) const {
    for (BattleUI_ParticipantObject* r : panel->Rows())
      if (r->BattlePlayer->Stats.ID == id) return r;
    return nullptr;
  }
  // Rows() keeps creation order, so the order on screen has to be read from the sibling indices.
  // Each id is written at its row's index, which holds only while the rows are the first children
  // of their parent, numbered from 0 without gaps.
  std::vector<std::string> SiblingOrder() const {
    std::vector<BattleUI_ParticipantObject*> rows = panel->Rows();
    std::vector<std::string> ids(rows.size());
    for (BattleUI_ParticipantObject* r : rows)
      ids[std::size_t(r->node()->GetSiblingIndex())] = r->BattlePlayer->Stats.ID;
    return ids;
  }
  BattleUI_Page* page = nullptr;
  BattleUI_ParticipantsController* panel = nullptr;
};

TEST_F(PlayersPanelTest, RowsShowEachParticipantAndTheDefeatedAreMarked) {
  Update({Player("me", 100, 7, 3), Player("p2", 80), Player("p3", 0)});
  ASSERT_EQ(panel->Rows().size(), 3u);
  BattleUI_ParticipantObject* me = Row("me");
  EXPECT_EQ(me->playerNameLabel.Get()->text(), "Name me");
  EXPECT_EQ(me->healthPointsLabel.Get()->text(), "100");
  EXPECT_EQ(me->gemAmountLabel.Get()->text(), "7");
  EXPECT_EQ(me->amountOfUnits.Get()->text(), "3");
  EXPECT_EQ(me->healthBarFill.Get()->fillAmount(), 1);
  // The green bar marks the row whose id equals the local id "me"; the other living player gets
  // the red one.
  EXPECT_EQ(me->healthBarFill.Get()->color(), BattleUI_ParticipantObject::PLACEHOLDER_GREEN);
  EXPECT_EQ(Row("p2")->healthBarFill.Get()->color(), BattleUI_ParticipantObject::PLACEHOLDER_RED);

  BattleUI_ParticipantObject* dead = Row("p3");
  EXPECT_TRUE(dead->defeatedObject.Get()->activeSelf());
  EXPECT_FALSE(dead->statHolder.Get()->activeSelf());
  EXPECT_FALSE(dead->captainImage.Get()->node()->activeSelf());
  EXPECT_EQ(dead->healthPointsLabel.Get()->text(), "0");
  EXPECT_EQ(dead->healthBarFill.Get()->fillAmount(), 0) << "a first health of 0 gives an empty bar";
  EXPECT_FALSE(dead->hasInfoBeenSet);

  // Later updates: health against the first health seen; a newcomer gets no row.
  Update({Player("me", 40, 9, 4), Player("p2", 80), Player("p3", 0), Player("p4", 100)});
  EXPECT_EQ(panel->Rows().size(), 3u);
  // The first Update set the full bar at 100, so a health of 40 now fills 40 / 100 = 0.4.
  EXPECT_NEAR(me->healthBarFill.Get()->fillAmount(), 0.4f, 1e-5);
  EXPECT_EQ(me->gemAmountLabel.Get()->text(), "9");
  EXPECT_EQ(me->amountOfUnits.Get()->text(), "4");
  // Health reaching 0 on an existing row must mark it defeated too, not only a 0 at creation.
  Update({Player("me", 0), Player("p2", 80)});
  EXPECT_TRUE(me->defeatedObject.Get()->activeSelf());
}

TEST_F(PlayersPanelTest, TheFightsEndOrdersRowsByHealthKeepingTheOrderOfEquals) {
  Update({Player("me", 50), Player("p2", 80), Player("p3", 50), Player("p4", 0), Player("p5", 90)});
  panel->InitiateCombatMode();
  EXPECT_TRUE(panel->isInCombat);
  EXPECT_TRUE(panel->swordIconHolder.Get()->activeSelf());
  panel->EndCombatMode();
  // The healths are 90, 80, 50, 50 and 0. "me" and "p3" tie at 50, and "me" stays ahead because
  // its row was created first.
  EXPECT_EQ(SiblingOrder(), (std::vector<std::string>{"p5", "p2", "me", "p3", "p4"}));
  EXPECT_FALSE(panel->swordIconHolder.Get()->activeSelf());
  std::vector<std::string> listOrder;
  for (BattleUI_ParticipantObject* r : panel->Rows()) {
    listOrder.push_back(r->BattlePlayer->Stats.ID);
    EXPECT_FALSE(r->buttonClickBehaviour.Get()->isInteractable()) << "taps only during a fight";
  }
  EXPECT_EQ(listOrder, (std::vector<std::string>{"me", "p2", "p3", "p4", "p5"})) << "the list keeps creation order";
  // The rows roll in one after another.
  harness.StepSeconds(2.0);
  for (BattleUI_ParticipantObject* r : panel->Rows()) EXPECT_NEAR(r->canvasGroup.Get()->alpha(), 1, 1e-3);
}

TEST_F(PlayersPanelTest, CaptainPanelsTakeTheirSideAndAnEmptyCaptainHealthGivesAnEmptyBar) {
  BattleUI_FightingCaptainsController* captains = page->fightingCaptainsController.Get();
  ASSERT_NE(captains, nullptr);
  BattleUI_FightingCaptainsStats* left = captains->leftCaptainElement.Get();
  BattleUI_FightingCaptainsStats* right = captains->rightCaptainElement.Get();
  EXPECT_FALSE(left->node()->activeSelf());
  auto south = Player("me", 60, 4, 5);
  // The side comes from this flag: the south player fills the left panel, and p2, whose flag is
  // left unset, fills the right one.
  south->IsSouthTeam = true;
  south->Stats.Captain = std::make_shared<Captain>();
  south->Stats.Captain->Health = 120;
  captains->Setup(south);
  captains->Setup(Player("p2", 30));  // no captain in the catalogue
  EXPECT_TRUE(left->node()->activeSelf());
  EXPECT_TRUE(right->node()->activeSelf());
  EXPECT_EQ(left->playerNameLabel.Get()->text(), "Name me");
  // A captain panel measures health against the captain's health, not the first health seen: 60 /
  // 120 = 0.5.
  EXPECT_NEAR(left->healthBarFill.Get()->fillAmount(), 0.5f, 1e-5);
  EXPECT_EQ(left->maxUnitCountLabel.Get()->text(), "5");
  EXPECT_EQ(right->playerHealthLabel.Get()->text(), "30");
  // Without a captain there is nothing to divide by, so the bar is empty while the label still
  // shows 30.
  EXPECT_EQ(right->healthBarFill.Get()->fillAmount(), 0);
  captains->ClearData();
  EXPECT_FALSE(left->node()->activeSelf());
  EXPECT_FALSE(right->node()->activeSelf());
}

TEST_F(PlayersPanelTest, AHealthGainCountsUpFromTheStartHealthWithTheGlowOn) {
  Update({Player("me", 100), Player("p2", 80)});
  // The bar's full value stays 100 from the first call; this one only lowers the health to 60.
  Update({Player("me", 60), Player("p2", 80)});
  BattleUI_ParticipantObject* me = Row("me");
  // The model already holds the final 90 when the gain starts, yet the label must begin at the
  // start health passed in, 60, and count up by 30.
  me->BattlePlayer->Stats.Health = 90;
  panel->FindAndActivateHealthGain("me", 30, 60);
  EXPECT_EQ(me->healthPointsLabel.Get()->text(), "60");
  EXPECT_TRUE(me->healthbarGlow.Get()->activeSelf());
  harness.StepSeconds(0.4);
  const float mid = me->healthBarFill.Get()->fillAmount();
  // Partway through, the fill lies strictly between 60 / 100 and 90 / 100, which shows that the
  // bar moves gradually instead of jumping.
  EXPECT_GT(mid, 0.6f);
  EXPECT_LT(mid, 0.9f);
  harness.StepSeconds(0.6);
  EXPECT_EQ(me->healthPointsLabel.Get()->text(), "90");
  EXPECT_NEAR(me->healthBarFill.Get()->fillAmount(), 0.9f, 1e-4);
  EXPECT_FALSE(me->healthbarGlow.Get()->activeSelf());
  EXPECT_EQ(Row("p2")->healthPointsLabel.Get()->text(), "80") << "only that player's row";
}

TEST(WholeNumberText, RoundsAndSeparatesThousands) {
  struct Case {
    double value;
    const char* text;
  };
  // 59.6 rounds up to 60 and 1250.2 down to 1,250. 999 stays without a comma, 1234567 takes two,
  // and a negative number keeps its sign.
  for (const Case& c : {Case{0, "0"}, Case{59.6, "60"}, Case{999, "999"}, Case{1250.2, "1,250"}, Case{-3, "-3"},
                        Case{1234567, "1,234,567"}}) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(WholeNumberText(c.value), c.text);
  }
}

}  // namespace
}  // namespace Skarnvald
