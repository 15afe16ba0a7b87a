// The shop of either battle page layout without a match: the slide in and out, the
// close at the match's end, Init run twice, and the slot filling rules.
#include "battle_ui/shop/battle_ui_shop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/widgets/button_click_behaviour.h"
#include "battle/battle_connection.h"
#include "battle/battle_engine.h"
#include "battle/battle_manager.h"
#include "battle/i_local_battle_commands.h"
#include "battle_ui/bench/battle_ui_board_unit_counter.h"
#include "battle_ui/info_box/battle_ui_info_box_unit.h"
#include "battle_ui/shop/battle_ui_coin_price_icon.h"
#include "battle_ui/shop/battle_ui_shop_unit_holder.h"
#include "battle_ui/testdata/battle_ui_fixture.h"
#include "engine/core/node.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_query.h"

namespace Skarnvald {
namespace {

using testing::BattleUITest;

// Slots tell offers apart by BattleID, so each id stands for its own offer. With the faction NONE
// and no classes, these units take no synergy icons.
std::shared_ptr<Unit> Offer(const std::string& id, int cost) {
  auto u = testing::MakeUnit(9, Synergy::SynergyType::NONE, {});
  u->BattleID = id;
  u->Cost = cost;
  return u;
}
// BoardUnits stays unfilled, so the offers have records but no battlefield objects. HasUnits is
// set even for an empty list, which lets a test send an update that offers nothing.
ShopData Data(const std::vector<std::string>& ids) {
  ShopData d;
  for (const auto& id : ids) d.Units.push_back(Offer(id, 2));
  d.HasUnits = true;
  d.RerollCost = 2;
  return d;
}

class ShopTest : public BattleUITest {
 protected:
  // A failed ASSERT returns only from this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
  // to stop as well. The layout position must be read here, before Init and Show begin to move the
  // rect.
  void Make(GameFormatType format) {
    page = MakePage(format);
    ASSERT_NE(page, nullptr);
    shop = page->shopController.Get();
    ASSERT_NE(shop, nullptr);
    rect = shop->node()->GetComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr);
    layout = rect->anchoredPosition;
  }
  // Steps until the slide has ended (at most two seconds).
  void FinishSlide() {
    // Steps no frame when nothing is sliding, so a second call in a row costs nothing.
    for (int i = 0; i < 120 && shop->isTweening; ++i) harness.StepFrame();
    ASSERT_FALSE(shop->isTweening);
  }
  // Gives one entry per slot, in slot order, with "-" for an empty one. An offer of a and c with
  // the middle slot bought reads {"a", "-", "c"}.
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (auto& h : shop->unitHolders) {
      BattleUI_ShopUnitHolder* slot = h.Get();
      out.push_back(slot && slot->IsOccupied() ? slot->CurrentUnit()->BattleID : "-");
    }
    return out;
  }

  BattleUI_Page* page = nullptr;
  BattleUI_Shop* shop = nullptr;
  engine::RectTransform* rect = nullptr;
  engine::Vector2 layout;
};

TEST_F(ShopTest, SlidesInAndOutOfItsLayoutPositionInBothLayouts) {
  struct Case {
    GameFormatType format;
    float time;
    bool closedAbove;  // landscape: up to y 500; portrait: left to x -400
  };
  for (const Case& c : {Case{GameFormatType::LANDSCAPE, 0.25f, true}, Case{GameFormatType::PORTRAIT, 0.2f, false}}) {
    SCOPED_TRACE(c.format == GameFormatType::LANDSCAPE ? "landscape" : "portrait");
    ASSERT_NO_FATAL_FAILURE(Make(c.format));
    shop->Init(page);
    EXPECT_FALSE(shop->node()->activeSelf());
    EXPECT_FLOAT_EQ(shop->tweenTime, c.time);
    // Only one axis changes between open and closed: landscape keeps the layout's x, portrait
    // keeps its y.
    const engine::Vector2 closed = c.closedAbove ? engine::Vector2{layout.x, 500} : engine::Vector2{-400, layout.y};
    EXPECT_EQ(shop->shopClosedPosition, closed);

    // The shop must stand at its closed place as soon as it is shown; no frame is stepped before
    // the position is checked.
    shop->Show(true);
    EXPECT_TRUE(shop->node()->activeSelf());
    EXPECT_EQ(rect->anchoredPosition, closed);
    // A request during the slide is ignored.
    shop->Show(false);
    // Had the close request been taken or kept for later, the shop would not be visible and at
    // rest in its layout position after this one slide.
    ASSERT_NO_FATAL_FAILURE(FinishSlide());
    EXPECT_TRUE(shop->IsVisible);
    EXPECT_EQ(rect->anchoredPosition, layout);
    EXPECT_FLOAT_EQ(shop->canvasGroup.Get()->alpha(), 1);

    shop->Show(false);
    ASSERT_NO_FATAL_FAILURE(FinishSlide());
    EXPECT_FALSE(shop->IsVisible);
    EXPECT_FALSE(shop->node()->activeSelf());
    EXPECT_EQ(rect->anchoredPosition, closed);
    // Each layout gets a fresh page, so the old one is destroyed and a frame stepped before the
    // next is made.
    engine::Destroy(page->node());
    harness.StepFrame();
  }
}

// Portrait: the unit info box and the shop share the screen's side; showing the box closes
// an open shop. Landscape: both stay.
TEST_F(ShopTest, ThePortraitInfoBoxClosesTheOpenShop) {
  for (GameFormatType format : {GameFormatType::PORTRAIT, GameFormatType::LANDSCAPE}) {
    const bool portrait = format == GameFormatType::PORTRAIT;
    SCOPED_TRACE(portrait ? "portrait" : "landscape");
    ASSERT_NO_FATAL_FAILURE(Make(format));
    shop->Init(page);
    shop->Show(true);
    ASSERT_NO_FATAL_FAILURE(FinishSlide());
    ASSERT_TRUE(shop->IsVisible);
    BattleUI_InfoBoxUnit* box = page->infoBoxUnit.Get();
    ASSERT_NE(box, nullptr);
    box->ToggleShow(true);
    // In portrait this waits for the closing slide that the box sets off. In landscape nothing
    // slides and it returns at once.
    ASSERT_NO_FATAL_FAILURE(FinishSlide());
    EXPECT_EQ(shop->IsVisible, !portrait);
    engine::Destroy(page->node());
    harness.StepFrame();
  }
}

TEST_F(ShopTest, TheMatchEndClosesTheShopEvenWhenItArrivesDuringTheSlideAndKeepsItClosed) {
  // Two end states, each with the shop at rest and in mid-slide, give four runs on separate pages.
  for (UIState end : {UIState::GAME_END, UIState::SPECTATING}) {
    for (bool sliding : {false, true}) {
      SCOPED_TRACE(std::string(engine::EnumName(end)) + (sliding ? ", while sliding in" : ", open"));
      ASSERT_NO_FATAL_FAILURE(Make(GameFormatType::LANDSCAPE));
      shop->Init(page);
      shop->Show(true);
      if (!sliding) {
        ASSERT_NO_FATAL_FAILURE(FinishSlide());
      }
      page->SetUIState(end);
      // With the shop already open, this waits for the close and the next wait has nothing to do.
      // With the shop still sliding in, this covers the rest of the opening and the next wait
      // covers the close.
      ASSERT_NO_FATAL_FAILURE(FinishSlide());
      // The refused close runs as soon as the opening slide ends.
      ASSERT_NO_FATAL_FAILURE(FinishSlide());
      EXPECT_FALSE(shop->IsVisible);
      EXPECT_FALSE(shop->node()->activeSelf());
      EXPECT_TRUE(shop->endGameDisable);
      shop->Show(true);  // the next buy round's request
      EXPECT_FALSE(shop->IsVisible);
      EXPECT_FALSE(shop->isTweening);
      engine::Destroy(page->node());
      harness.StepFrame();
    }
  }
}

TEST_F(ShopTest, InitTwiceKeepsTheOpenShopItsPositionItsOfferAndOneCommandPerPress) {
  ASSERT_NO_FATAL_FAILURE(Make(GameFormatType::LANDSCAPE));
  shop->Init(page);
  // The offer is set before the second Init, so a slot emptied by that Init would show up in the
  // check below.
  shop->OnShopUpdateData(Data({"a", "b", "c"}));
  shop->Show(true);
  ASSERT_NO_FATAL_FAILURE(FinishSlide());
  int rerolls = 0;
  shop->Init(page);
  // The tutorial sets its hooks after its Init.
  shop->OnButtonRerollClicked = [&] { ++rerolls; };
  EXPECT_TRUE(shop->IsVisible);
  EXPECT_TRUE(shop->node()->activeSelf());
  EXPECT_EQ(shop->shopOpenPosition, layout);
  EXPECT_EQ(rect->anchoredPosition, layout);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"a", "b", "c"}));
  engine::Node* reroll = page->node()->Find("Shop/Buttons/Reroll");
  ASSERT_NE(reroll, nullptr);
  ASSERT_TRUE(engine::PointerInput::Tap(engine::PointerInput::CenterOf(*reroll)).clicked);
  // A second Init that added another click handler beside the first would count 2 here.
  EXPECT_EQ(rerolls, 1);

  // Closed, then set up again: it still opens to the laid-out place.
  shop->Show(false);
  ASSERT_NO_FATAL_FAILURE(FinishSlide());
  // The harder case: the rect now rests at the closed place, y 500. An Init that took the current
  // position as the open one would pass the check made while open, but fail here.
  shop->Init(page);
  EXPECT_FALSE(shop->node()->activeSelf());
  EXPECT_EQ(shop->shopOpenPosition, layout);
  shop->Show(true);
  ASSERT_NO_FATAL_FAILURE(FinishSlide());
  EXPECT_EQ(rect->anchoredPosition, layout);
}

TEST_F(ShopTest, UpdatesEmptyOnlyTheBoughtSlotAndRefillInOfferOrderWhenNothingShownRemains) {
  ASSERT_NO_FATAL_FAILURE(Make(GameFormatType::LANDSCAPE));
  shop->Init(page);
  struct Step {
    std::vector<std::string> offer;
    std::vector<std::string> shown;
  };
  // The steps run on one shop, each starting from the slots the last one left. In the third, a and
  // c are still shown, so n is not put into the free middle slot. In the fifth, neither x nor y is
  // shown, so the slots are filled anew from the first.
  const std::vector<Step> steps = {
      {{"a", "b", "c"}, {"a", "b", "c"}},
      {{"a", "c"}, {"a", "-", "c"}},       // b bought
      {{"a", "c", "n"}, {"a", "-", "c"}},  // a kept unit holds the slots
      {{"c"}, {"-", "-", "c"}},
      {{"x", "y"}, {"x", "y", "-"}},  // a reroll
      {{"x", "y"}, {"x", "y", "-"}},  // locked: all match
      {{}, {"-", "-", "-"}},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("update " + std::to_string(i));
    shop->OnShopUpdateData(Data(steps[i].offer));
    EXPECT_EQ(Shown(), steps[i].shown);
  }
}

// Where a local battle's commands go.
class RecordingLocalCommands : public ILocalBattleCommands {
 public:
  // Only purchases are recorded; the other commands are accepted and dropped.
  std::vector<std::string> bought;
  void LocalBuyUnit(const std::string& unitID) override { bought.push_back(unitID); }
  void LocalSellUnit(const std::string&) override {}
  void LocalPlaceOnBoard(const std::string&, engine::Vector2) override {}
  void LocalPlaceUnitOnBench(const std::string&, int) override {}
  void LocalSwapUnits(const std::string&, const std::string&) override {}
};

TEST_F(ShopTest, InALocalBattleASlotBuysOnlyWithTheTutorialsPermissionForThatSlot) {
  // The engine and the connection are both reached through the manager, so it has to exist before
  // either is set up.
  BattleManager::GetOrCreate("Battle Manager");
  ASSERT_NE(BattleManager::Engine(), nullptr);
  RecordingLocalCommands local;
  BattleManager::BattleConnection()->SetLocalBattleCommands(&local);
  BattleManager::Engine()->SetIsTutorialBattle(true);
  ASSERT_NO_FATAL_FAILURE(Make(GameFormatType::LANDSCAPE));
  shop->Init(page);
  shop->OnShopUpdateData(Data({"a", "b", "c"}));
  shop->Show(true);
  ASSERT_NO_FATAL_FAILURE(FinishSlide());
  // The tap must count as clicked even when no purchase follows. This shows that a refusal comes
  // from the shop's rules and not from a press that missed the button.
  auto press = [&](int slot) {
    engine::Node* n = page->node()->Find("Shop/Slots/Slot" + std::to_string(slot));
    ASSERT_NE(n, nullptr);
    ASSERT_TRUE(engine::PointerInput::Tap(engine::PointerInput::CenterOf(*n)).clicked);
    harness.StepFrames(10);  // past the button's double-click guard
  };
  // No tutorial hook is set yet, so the press arrives but buys nothing.
  press(0);
  EXPECT_TRUE(local.bought.empty());
  int permitted = 0;
  // Permission is given for the second slot alone. The first slot still refuses, while the second
  // calls the hook once and buys "b".
  shop->OnButtonSlotBClicked = [&] { ++permitted; };
  press(0);
  press(1);
  EXPECT_EQ(permitted, 1);
  EXPECT_EQ(local.bought, (std::vector<std::string>{"b"}));
  // The engine is reached through a static accessor, so the tutorial flag is put back rather than
  // left on.
  BattleManager::Engine()->SetIsTutorialBattle(false);
}

TEST_F(ShopTest, AHeldButtonShrinksAndComesBackWhenReleased) {
  ASSERT_NO_FATAL_FAILURE(Make(GameFormatType::LANDSCAPE));
  shop->Init(page);
  shop->Show(true);
  ASSERT_NO_FATAL_FAILURE(FinishSlide());
  engine::Node* reroll = page->node()->Find("Shop/Buttons/Reroll");
  ASSERT_NE(reroll, nullptr);
  // The press is held without a release; 12 frames, about 0.2 s, are enough to reach nine tenths
  // of full size.
  engine::PointerInput::Press(*reroll);
  harness.StepFrames(12);
  EXPECT_NEAR(reroll->localScale().x, 0.9f, 1e-3f);
  engine::PointerInput::Release();
  harness.StepFrames(4);
  EXPECT_NEAR(reroll->localScale().x, 1, 1e-3f);
}

TEST_F(ShopTest, ThePriceTagCountsUpAGoldGain) {
  ASSERT_NO_FATAL_FAILURE(Make(GameFormatType::LANDSCAPE));
  auto* tag = page->node()->Find("ShopButton/Gold")->GetComponent<BattleUI_CoinPriceIcon>();
  ASSERT_NE(tag, nullptr);
  tag->Setup(1200);
  EXPECT_EQ(tag->label.Get()->text(), "1200");
  // The gain is already part of the amount set before: counting starts at 1200 - 4 = 1196 and ends
  // at 1200, not 1204. The final text has a thousands separator, which the text from Setup lacks.
  tag->GemGainEffectActivate(4);
  EXPECT_EQ(tag->label.Get()->text(), "1196");
  harness.StepFrames(90);
  EXPECT_EQ(tag->label.Get()->text(), "1,200");
  EXPECT_EQ(tag->currentAmountOfGems, 1200);
  EXPECT_FLOAT_EQ(tag->coin.Get()->node()->localScale().y, 1);
}

// Three coins gained: the coin squashes as each lands, every 0.15 s, each squash
// starting again from full height, and stands whole once the last has sprung back.
TEST_F(ShopTest, TheGoldCoinSquashesOncePerGainedCoinEveryStep) {
  ASSERT_NO_FATAL_FAILURE(Make(GameFormatType::LANDSCAPE));
  auto* tag = page->node()->Find("ShopButton/Gold")->GetComponent<BattleUI_CoinPriceIcon>();
  ASSERT_NE(tag, nullptr);
  engine::Node* coin = tag->coin.Get()->node();
  // Frames of 0.01 s let every sample time below fall on a frame.
  harness.SetFrameTime(0.01f);
  tag->Setup(10);
  tag->GemGainEffectActivate(3);
  struct Sample {
    float at, y;
  };
  // A squash runs 1 -> 0.7 over 0.2 s: 0.1 s in is 0.85, 0.04 s in is 0.94.
  const Sample samples[] = {{0.10f, 1}, {0.25f, 0.85f}, {0.34f, 0.94f}, {0.55f, 0.85f}, {0.70f, 1}, {1.2f, 1}};
  float now = 0;
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.at);
    // The half-frame margin absorbs rounding in the summed time, which could otherwise add a
    // frame. One frame changes the height by 0.015, less than the tolerance of 0.025.
    while (now + 0.005f < s.at) {
      harness.StepFrame();
      now += 0.01f;
    }
    EXPECT_NEAR(coin->localScale().y, s.y, 0.025f);
  }
  EXPECT_EQ(tag->label.Get()->text(), "10");
}

TEST_F(ShopTest, TheArmySizeCounterReadsUnitsOverAllowedAndIgnoresShowsAtTheMatchEnd) {
  ASSERT_NO_FATAL_FAILURE(Make(GameFormatType::LANDSCAPE));
  BattleUI_BoardUnitCounter* counter = page->boardUnitCounter.Get();
  ASSERT_NE(counter, nullptr);
  EXPECT_FALSE(counter->node()->activeSelf());
  counter->UpdateLabel(3, 5);
  EXPECT_EQ(counter->unitcounterLabel.Get()->text(), "3/5");
  counter->ToggleShow(true);
  EXPECT_TRUE(engine::UiQuery::IsVisible(*counter->node()));
  // While the end-of-match flag is set, a hide request is ignored too, so the counter stays
  // active. Once the flag is cleared, the same request hides it.
  counter->SetEndGameDisable(true);
  counter->ToggleShow(false);
  EXPECT_TRUE(counter->node()->activeSelf());
  counter->SetEndGameDisable(false);
  counter->ToggleShow(false);
  EXPECT_FALSE(counter->node()->activeSelf());
}

}  // namespace
}  // namespace Skarnvald
