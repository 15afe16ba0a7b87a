// The unit info box over the scripted match: the selected unit's statistics and live
// values, who may sell what when, and a sale through the box's button reaching the
// server as "sell-unit" while the box closes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/widgets/button_click_behaviour.h"
#include "battle_ui/info_box/battle_ui_info_box_unit.h"
#include "battle_ui/status/testdata/status_bar_match_fixture.h"
#include "engine/core/node.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/rect_transform.h"

namespace Skarnvald {
namespace {

std::string Text(const engine::Weak<engine::Label>& label) { return label.Get() ? label.Get()->text() : "<none>"; }
bool Shown(engine::Node* node) { return node && node->activeInHierarchy(); }

class InfoBoxMatchTest : public testing::StatusBarMatchTest {
 protected:
  BattleUI_InfoBoxUnit* Box() const { return Page() ? Page()->infoBoxUnit.Get() : nullptr; }
  void Select(const std::string& id) {
    ASSERT_NE(Unit(id), nullptr) << id;
    Page()->UnitSelection(Unit(id));
  }
  bool SellShown() const { return Box()->buttonSell.Get() && Shown(Box()->buttonSell.Get()->node()); }
  // Lets the slide finish, then clicks the sell button where a player would.
  void ClickSell() {
    StepFrames(30);
    ASSERT_TRUE(SellShown());
    engine::ClickResult click = engine::PointerRouter::Click(*Box()->buttonSell.Get()->node());
    ASSERT_TRUE(click.clicked) << click.reason;
  }
  bool ServerGot(const std::string& cmd, const std::string& unitID) const {
    const auto got = Received();
    return std::any_of(got.begin(), got.end(), [&](const std::string& m) {
      return m.find("\"" + cmd + "\"") != std::string::npos && m.find("\"" + unitID + "\"") != std::string::npos;
    });
  }
};

TEST_F(InfoBoxMatchTest, ShowsTheSelectedUnitAndSellsOwnUnitsWhenTheyMayBeSold) {
  EnterAndBuy();
  BattleUI_InfoBoxUnit* box = Box();
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->IsVisible());
  EXPECT_FALSE(box->node()->activeSelf()) << "hidden until a unit is selected";

  // m1 (Mirethane, level 1): 60 damage at 1.25 attacks per second.
  Select("m1");
  EXPECT_TRUE(box->IsVisible());
  EXPECT_EQ(box->CurrentUnit(), Unit("m1"));
  StepFrames(30);
  EXPECT_NEAR(box->frameHolder->anchoredPosition.x,
              Page()->ContentFormatIsLandscape() ? BattleUI_InfoBoxUnit::HOLDER_ANIMATE_TO_VALUE_LANDSCAPE
                                                 : BattleUI_InfoBoxUnit::HOLDER_ANIMATE_TO_VALUE_PORTRAIT,
              0.5f)
      << "slid in";
  struct Expect {
    const char* what;
    engine::Weak<engine::Label> label;
    std::string text;
  } expected[] = {
      {"health", box->hpLabel, "500/500"},
      {"mana outside a fight", box->manaLabel, "0/100"},
      {"damage", box->damageNumber, "60"},
      {"dps", box->dpsNumber, "48"},
      {"attack speed", box->attackSpeedNumber, "1.25"},
      {"armour", box->armorNumber, "5"},
      {"range", box->rangedNumber, "3"},
      {"movement speed", box->moveSpeedNumber, "2.5"},
      {"price", box->costLabel, "3"},
  };
  for (const Expect& e : expected) {
    SCOPED_TRACE(e.what);
    EXPECT_EQ(Text(e.label), e.text);
  }
  EXPECT_NE(Text(box->dpsHeader), "");
  EXPECT_EQ(box->synergyObjects().size(), 2u) << "its class, then its faction";
  EXPECT_TRUE(SellShown()) << "the own board unit in the buy round";

  // Selecting it again changes nothing; the bench unit b1 can be sold too.
  Select("m1");
  EXPECT_EQ(box->CurrentUnit(), Unit("m1"));
  Select("b1");
  EXPECT_EQ(Text(box->costLabel), "2");
  ClickSell();
  ASSERT_TRUE(StepUntil([&] { return ServerGot("sell-unit", "b1"); })) << "the server records the sale";
  EXPECT_FALSE(box->IsVisible()) << "the box closes on a sale";
  EXPECT_EQ(box->CurrentUnit(), nullptr);
  StepFrames(30);
  EXPECT_FALSE(box->node()->activeSelf());

  // In the fight: live values, and nothing of the board may be sold.
  PlayRound();
  StepUntilClock(0.52f);
  Select("m1");
  EXPECT_EQ(Text(box->hpLabel), "450/500");
  EXPECT_EQ(Text(box->manaLabel), "30/100");
  EXPECT_FALSE(SellShown()) << "an own board unit during the fight";
  StepUntilClock(0.85f);
  EXPECT_EQ(Text(box->manaLabel), "50/100") << "the box follows the unit's mana";
  Select("e1");
  EXPECT_FALSE(SellShown()) << "an opponent's unit";
  EXPECT_EQ(Text(box->hpLabel), "460/500");

  // The next buy round: the own board unit is sold from the box; its bar goes with it.
  Send(std::string(R"({"action":"endround","countdown":2000,)") + testing::kStatusBarPlayers + "}",
       [&] { return InState(BattleEngine::State::ROUND_END); });
  Send(BuyRound(), [&] { return InState(BattleEngine::State::BUY_ROUND); });
  Select("m1");
  EXPECT_TRUE(SellShown());
  ASSERT_NE(Unit("m1")->BattleStatusBar, nullptr);
  ClickSell();
  ASSERT_TRUE(StepUntil([&] { return ServerGot("sell-unit", "m1"); }));
  EXPECT_FALSE(box->IsVisible());
  EXPECT_EQ(Unit("m1")->BattleStatusBar, nullptr) << "a sold unit's bar is hidden";
  EXPECT_TRUE(Bars()->ActiveBars().empty());
}

TEST_F(InfoBoxMatchTest, TheIntermissionAndTheMatchEndCloseTheBox) {
  EnterAndBuy();
  Select("m1");
  for (UIState state : {UIState::INTERMISSION, UIState::GAME_END}) {
    SCOPED_TRACE(static_cast<int>(state));
    Select("m1");
    Page()->UnitSelection(nullptr);
    Select("m1");
    ASSERT_TRUE(Box()->IsVisible());
    Page()->SetUIState(state);
    EXPECT_FALSE(Box()->IsVisible());
    StepFrames(30);
    EXPECT_FALSE(Box()->node()->activeSelf());
  }
}

}  // namespace
}  // namespace Skarnvald
