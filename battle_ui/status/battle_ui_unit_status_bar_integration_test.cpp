// Status bars over the scripted match with the real battlefield and the battle page: lent
// exactly to the units on the board in focus, kept over their units through the camera's
// projection, and showing the tick playback's health, armour and mana.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "battle_ui/status/testdata/status_bar_match_fixture.h"
#include "engine/core/node.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace Skarnvald {
namespace {

using testing::StatusBarMatchTest;
using Style = IUnitStatusBar::VisualStyle;

float Fill(const engine::Weak<engine::Image>& image) { return image.Get() ? image.Get()->fillAmount() : -1.0f; }
bool Shown(const engine::Weak<engine::Node>& node) { return node.Get() && node.Get()->activeSelf(); }
std::vector<bool> Stars(const BattleUI_UnitStatusBar& bar) {
  std::vector<bool> out;
  for (const auto& s : bar.levelHolder) out.push_back(Shown(s));
  return out;
}

class UnitStatusBarMatchTest : public StatusBarMatchTest {
 protected:
  // The units standing on the board in focus.
  std::set<BoardUnit*> UnitsInFocus() const {
    std::set<BoardUnit*> out;
    for (auto& [position, unit] : Battlefield()->ActiveBattleBoard()->CurrentBoardUnits)
      if (unit) out.insert(unit);
    return out;
  }
  // The units the active bars follow; each active bar is its unit's bar.
  std::set<BoardUnit*> UnitsWithBars() const {
    std::set<BoardUnit*> out;
    for (BattleUI_UnitStatusBar* bar : Bars()->ActiveBars()) {
      BoardUnit* unit = bar->currentBoardUnit();
      EXPECT_NE(unit, nullptr);
      if (unit) {
        EXPECT_EQ(unit->BattleStatusBar, bar) << unit->node()->name();
      }
      out.insert(unit);
    }
    return out;
  }
  void ExpectBarOver(BoardUnit* unit) {
    SCOPED_TRACE(unit->node()->name());
    BattleUI_UnitStatusBar* bar = BarOf(unit);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->rectTransform, nullptr);
    const engine::Vector2 expected = ExpectedBarPosition(unit);
    EXPECT_NEAR(bar->rectTransform->anchoredPosition.x, expected.x, 0.5f);
    EXPECT_NEAR(bar->rectTransform->anchoredPosition.y, expected.y, 0.5f);
  }
};

TEST_F(UnitStatusBarMatchTest, BarsFollowTheUnitsInFocusAndShowThePlayedBackValues) {
  EnterAndBuy();
  ASSERT_NE(Bars(), nullptr);
  BoardUnit* m1 = Unit("m1");
  ASSERT_NE(m1, nullptr);
  // The buy round: the own board unit carries an idle bar with its level only.
  EXPECT_EQ(UnitsWithBars(), std::set<BoardUnit*>{m1});
  EXPECT_EQ(UnitsWithBars(), UnitsInFocus());
  BattleUI_UnitStatusBar* idle = BarOf(m1);
  ASSERT_NE(idle, nullptr);
  EXPECT_EQ(idle->currentVisualStyle(), Style::IDLE);
  EXPECT_FALSE(Shown(idle->barsHolder));
  EXPECT_EQ(Stars(*idle), (std::vector<bool>{true, false, false}));
  ExpectBarOver(m1);
  EXPECT_EQ(Unit("b1")->BattleStatusBar, nullptr) << "bench units carry no bar";

  PlayRound();
  BoardUnit *o1 = Unit("o1"), *e1 = Unit("e1"), *x1 = Unit("x1"), *x2 = Unit("x2");
  ASSERT_TRUE(o1 && e1 && x1 && x2);
  EXPECT_EQ(UnitsWithBars(), (std::set<BoardUnit*>{m1, o1, e1}));
  EXPECT_EQ(UnitsWithBars(), UnitsInFocus());
  EXPECT_EQ(x1->BattleStatusBar, nullptr);
  EXPECT_EQ(x2->BattleStatusBar, nullptr);
  BattleUI_UnitStatusBar *mBar = BarOf(m1), *eBar = BarOf(e1), *oBar = BarOf(o1);
  EXPECT_EQ(mBar->currentVisualStyle(), Style::FIGHTING);
  EXPECT_EQ(oBar->currentVisualStyle(), Style::CLEAR) << "starts off the board";
  EXPECT_FALSE(Shown(oBar->barsHolder));
  EXPECT_EQ(Stars(*oBar), (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(Shown(mBar->barsHolder));
  EXPECT_TRUE(Shown(mBar->armorHolder));
  EXPECT_TRUE(Shown(mBar->manaHolder));
  // The teams' fills differ; the south team's is the green one.
  for (BoardUnit* unit : {m1, e1}) {
    SCOPED_TRACE(unit->node()->name());
    EXPECT_EQ(BarOf(unit)->healthBarFill.Get()->sprite(),
              unit->UnitData()->IsSouthTeam ? BarOf(unit)->greenBar : BarOf(unit)->redBar);
  }
  EXPECT_NE(m1->UnitData()->IsSouthTeam, e1->UnitData()->IsSouthTeam);
  EXPECT_FLOAT_EQ(Fill(mBar->healthBarFill), 1.0f);
  EXPECT_FLOAT_EQ(Fill(mBar->manaBarFill), 0.0f);

  // m1 walks from 0.1 s: its bar goes with it, frame by frame.
  StepUntilClock(0.3f);
  const engine::Vector2 before = mBar->rectTransform->anchoredPosition;
  ExpectBarOver(m1);
  ExpectBarOver(e1);
  StepUntilClock(0.45f);
  ExpectBarOver(m1);
  EXPECT_GT(engine::Vector2::Distance(before, mBar->rectTransform->anchoredPosition), 1.0f) << "the bar moved";

  // 0.5 s: m1 is hit to 450 of 500 with 3 of 5 armour, and has 30 of 100 mana.
  StepUntilClock(0.52f);
  EXPECT_NEAR(Fill(mBar->healthBarFill), 0.9f, 1e-4f);
  EXPECT_NEAR(Fill(mBar->armorBarFill), 0.6f, 1e-4f);
  EXPECT_NEAR(Fill(mBar->manaBarFill), 0.3f, 1e-4f);
  EXPECT_GT(Fill(mBar->healthBarAnimationElement), 0.9f + 1e-4f) << "the trailing fill drains after the hit";
  StepUntilClock(0.95f);
  EXPECT_NEAR(Fill(mBar->healthBarAnimationElement), 0.9f, 1e-4f) << "and has caught up within 0.4 s";
  EXPECT_NEAR(Fill(mBar->whiteBar), 0.9f, 1e-4f);
  EXPECT_NEAR(Fill(mBar->manaBarFill), 0.5f, 1e-4f);
  // 0.8 s: e1 is hit to 460 and loses its armour: the armour bar goes.
  EXPECT_NEAR(Fill(eBar->healthBarFill), 0.92f, 1e-4f);
  EXPECT_FALSE(Shown(eBar->armorHolder));
  // o1 came onto the board at 0.6 s and fights from then.
  EXPECT_EQ(oBar->currentVisualStyle(), Style::FIGHTING);
  EXPECT_TRUE(Shown(oBar->barsHolder));
  ExpectBarOver(o1);

  // 1.2 s: e1 dies: no bars, no stars.
  StepUntilClock(1.25f);
  EXPECT_EQ(eBar->currentVisualStyle(), Style::DEAD);
  EXPECT_FALSE(Shown(eBar->barsHolder));
  EXPECT_EQ(Stars(*eBar), (std::vector<bool>{false, false, false}));

  // The other fight in focus: the bars go over to its units, from the pool, and show
  // what that fight's playback left (x2 hit to 470 at 0.4 s).
  engine->OnAction_ParticipantClicked.Invoke(engine->CurrentBattleInfo()->GetPlayerFromID("p3"));
  EXPECT_EQ(UnitsWithBars(), (std::set<BoardUnit*>{x1, x2}));
  EXPECT_EQ(UnitsWithBars(), UnitsInFocus());
  EXPECT_EQ(m1->BattleStatusBar, nullptr);
  EXPECT_EQ(Bars()->AllBars().size(), 3u) << "the pool grows only to the most bars in use at once";
  EXPECT_EQ(Bars()->unitStatusBarPool().size(), 1u);
  EXPECT_NEAR(Fill(BarOf(x2)->healthBarFill), 0.94f, 1e-4f);
  EXPECT_NEAR(Fill(BarOf(x2)->healthBarAnimationElement), 0.94f, 1e-4f) << "a new bar does not animate";
  harness.StepFrame();
  ExpectBarOver(x1);
  ExpectBarOver(x2);

  // Back to the own fight, then the next buy round: the board is reset with idle bars.
  engine->OnAction_ParticipantClicked.Invoke(engine->CurrentBattleInfo()->GetPlayerFromID("u-42"));
  EXPECT_EQ(UnitsWithBars(), UnitsInFocus());
  Send(std::string(R"({"action":"endround","countdown":2000,)") + testing::kStatusBarPlayers + "}",
       [&] { return InState(BattleEngine::State::ROUND_END); });
  Send(BuyRound(), [&] { return InState(BattleEngine::State::BUY_ROUND); });
  EXPECT_EQ(UnitsWithBars(), std::set<BoardUnit*>{m1});
  EXPECT_EQ(BarOf(m1)->currentVisualStyle(), Style::IDLE);
  EXPECT_LE(Bars()->AllBars().size(), 3u);
}

}  // namespace
}  // namespace Skarnvald
