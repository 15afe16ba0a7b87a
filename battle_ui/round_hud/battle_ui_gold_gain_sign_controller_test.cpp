/*
 * Checks which rows the sign shows for a given round record and how its alpha runs over time. The
 * fixture takes the sign from a landscape page, and Shown() reads the visible rows back as text,
 * so a case compares one list. The first test feeds a table of records to the same sign one after
 * another; the second steps the clock through the fades and then ends the match.
 */
#include "battle_ui/round_hud/battle_ui_gold_gain_sign_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle_ui/shop/battle_ui_coin_price_icon.h"
#include "battle_ui/testdata/battle_ui_fixture.h"
#include "engine/core/node.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "game/helpers/localize_helper.h"

namespace Skarnvald {
namespace {

using C = BattleUI_GoldGainSignController;

class GoldGainSignTest : public testing::BattleUITest {
 protected:
  void SetUp() override {
    BattleUITest::SetUp();
    // A fatal failure in the base SetUp returns from that function only, so without this check the
    // set-up would go on with a half-built fixture.
    if (HasFatalFailure()) return;
    page = MakePage(GameFormatType::LANDSCAPE);
    ASSERT_NE(page, nullptr);
    sign = page->goldGainSignController.Get();
    ASSERT_NE(sign, nullptr);
  }
  // The shown rows as "label=amount" (the health row without an amount).
  std::vector<std::string> Shown() const {
    // The members are references and pointers into the sign, so a Row is good only while the sign
    // lives.
    struct Row {
      const engine::Weak<engine::Node>& holder;
      const engine::Weak<engine::Label>& label;
      const engine::Weak<BattleUI_CoinPriceIcon>* tag;
    };
    // Expected lists must follow this order. It is not the entrance order: interest comes after
    // both streaks here, but before them when the rows slide in.
    const Row rows[] = {{sign->healthLossHolder, sign->healthLossLabel, nullptr},
                        {sign->roundGainHolder, sign->roundGainLabel, &sign->roundGainCoin},
                        {sign->winStreakGainHolder, sign->winStreakGainLabel, &sign->winStreakGainCoin},
                        {sign->loseStreakGainHolder, sign->loseStreakGainLabel, &sign->loseStreakGainCoin},
                        {sign->interestGainHolder, sign->interestGainLabel, &sign->interestGainCoin},
                        {sign->extraGainHolder1, sign->extraGoldLabel1, &sign->extraGainCoin1},
                        {sign->extraGainHolder2, sign->extraGoldLabel2, &sign->extraGainCoin2},
                        {sign->extraGainHolder3, sign->extraGoldLabel3, &sign->extraGainCoin3},
                        {sign->totalGainHolder, sign->totalGainLabel, &sign->totalGainCoin}};
    std::vector<std::string> out;
    for (const Row& r : rows) {
      if (!r.holder.Get()->activeSelf()) continue;
      std::string s = r.label.Get()->text();
      // The health row has no coin and carries its number in the label text, so its tag is null.
      if (r.tag) s += "=" + r.tag->Get()->label.Get()->text();
      out.push_back(s);
    }
    return out;
  }
  BattleUI_Page* page = nullptr;
  C* sign = nullptr;
};

TEST_F(GoldGainSignTest, RowsShowOnlyWhatTheRoundBrought) {
  using ST = Synergy::SynergyType;
  // Taken from the helper, so the expected rows hold whatever name it returns.
  const std::string halvaren = LocalizeHelper::GetSynergyFactionName(ST::FACTION_HALVAREN);
  struct Case {
    const char* name;
    PostRoundData data;
    bool atMax;
    std::vector<std::string> shown;
  };
  // The total is passed in, not summed from the sources. The case with four synergy effects gives
  // 2, which is 2 - 1 + 1 without the fourth effect's 9.
  auto data = [](int round, int win, int loss, int interest, int total, int health,
                 std::vector<PostRoundSynergyEffect> effects = {}) {
    PostRoundData d;
    d.Gold.Round = round;
    d.Gold.WinStreak = win;
    d.Gold.LossStreak = loss;
    d.Gold.Interest = interest;
    d.Gold.Total = total;
    d.Gold.SynergyEffects = std::move(effects);
    d.Health.Total = health;
    return d;
  };
  const Case cases[] = {
      {"nothing at all still shows the total", data(0, 0, 0, 0, 0, 0), false, {"TOTAL GEMS=0"}},
      {"every source and a loss",
       data(5, 2, 0, 1, 8, -3),
       false,
       {"-3 Health loss", "Round gain=5", "Win streak=2", "Interests=1", "TOTAL GEMS=8"}},
      {"a gain below full health",
       data(3, 0, 1, 0, 4, 2),
       false,
       {"2 Health gain", "Round gain=3", "Loss streak=1", "TOTAL GEMS=4"}},
      {"a gain at full health shows no health row", data(3, 0, 0, 0, 3, 2), true, {"Round gain=3", "TOTAL GEMS=3"}},
      {"a loss shows at full health too", data(0, 0, 0, 0, 0, -1), true, {"-1 Health loss", "TOTAL GEMS=0"}},
      {"three synergy effects of four",
       data(0, 0, 0, 0, 2, 0,
            {{ST::FACTION_HALVAREN, 2},
             {ST::FACTION_HALVAREN, -1},
             {ST::FACTION_HALVAREN, 1},
             {ST::FACTION_HALVAREN, 9}}),
       false,
       {halvaren + "=2", halvaren + "=-1", halvaren + "=1", "TOTAL GEMS=2"}},
  };
  // The sign is not reset between cases, so a case also proves that rows left by the one before
  // are hidden again: "Round gain=3" must be gone when the loss at full health is shown.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sign->ActivateGoldGainSign(c.data, c.atMax);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_TRUE(sign->node()->activeSelf());
  }
  // These read what the last case left behind: its second effect is -1 and its first is 2.
  EXPECT_EQ(sign->extraGoldLabel2.Get()->color(), C::RED) << "a negative synergy amount is red";
  EXPECT_EQ(sign->extraGoldLabel1.Get()->color(), engine::Color::white());
}

TEST_F(GoldGainSignTest, TheSignFadesInThenOutAndIsSkippedOnceTheMatchIsOver) {
  PostRoundData d;
  d.Gold.Round = 2;
  d.Gold.Total = 2;
  d.Health.Total = -4;
  sign->ActivateGoldGainSign(d, false);
  engine::CanvasGroup* group = sign->canvasGroup.Get();
  // 1.2 s lies just past the 1 s fade-in and well before the fade-out.
  harness.StepSeconds(1.2);
  EXPECT_NEAR(group->alpha(), 1, 1e-3);
  // The rows slid in and are fully shown.
  EXPECT_NEAR(sign->totalGainCanvas.Get()->alpha(), 1, 1e-3);
  // 6.2 s have now passed in all, so the fade-out has run to its end.
  harness.StepSeconds(5.0);
  EXPECT_NEAR(group->alpha(), 0, 1e-3);
  EXPECT_TRUE(sign->node()->activeSelf()) << "stays, transparent";

  // The record changes from 2 to 7 after the match has ended; a coin that still reads 2 shows that
  // the call left the rows alone.
  page->SetUIState(UIState::GAME_END);
  d.Gold.Round = 7;
  sign->ActivateGoldGainSign(d, false);
  EXPECT_EQ(sign->roundGainCoin.Get()->label.Get()->text(), "2") << "nothing changes once the match is over";
}

}  // namespace
}  // namespace Skarnvald
