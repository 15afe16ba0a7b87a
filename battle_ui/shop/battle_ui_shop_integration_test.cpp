// The shop and the bench in a match against the scripted match server and the real
// battlefield: presses on their buttons, routed as a pointer would go, send the exact
// command texts, and the gold, the affordability marks and the slots follow the updates
// the server answers with.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle_ui/shop/unit_slot_picture.h"
#include "battle_ui/testdata/shop_match_fixture.h"
#include "battlefield/battle_board.h"
#include "battlefield/board_unit.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_query.h"

namespace Skarnvald {
namespace {

using testing::ShopMatchTest;

TEST_F(ShopMatchTest, ShopButtonsSendTheCommandsAndTheGoldAndMarksFollowTheAnswers) {
  ASSERT_NO_FATAL_FAILURE(EnterBuyRound());
  // The offer, its prices and what 3 gold affords (equal to the price counts).
  EXPECT_EQ(SlotID(0), "s1");
  EXPECT_EQ(SlotID(1), "s2");
  EXPECT_EQ(SlotID(2), "s3");
  EXPECT_EQ(LabelText("Shop/Slots/Slot0/Content/Price/Label"), "3");
  EXPECT_EQ(LabelText("ShopButton/Gold/Label"), "3");
  EXPECT_FALSE(IsGrey("Shop/Slots/Slot0/Content/Name"));
  EXPECT_FALSE(IsGrey("Shop/Slots/Slot1/Content/Name"));
  EXPECT_TRUE(IsGrey("Shop/Slots/Slot2/Content/Name"));
  EXPECT_TRUE(IsGrey("Shop/Buttons/ArmySize/Label"));  // 4 for a slot
  EXPECT_FALSE(IsGrey("Shop/Buttons/Reroll/Label"));
  EXPECT_TRUE(engine::UiQuery::IsVisible(*Widget("Shop/Slots/Slot2/Flame")));  // would upgrade
  EXPECT_FALSE(engine::UiQuery::IsVisible(*Widget("Shop/Slots/Slot0/Flame")));
  EXPECT_EQ(BenchID(0), "b1");
  EXPECT_EQ(LabelText("ArmySize/Label"), "0/3");
  EXPECT_TRUE(engine::UiQuery::IsVisible(*Widget("ArmySize")));

  // Buying the middle offer: only that slot empties, the unit comes to the bench.
  Press("Shop/Slots/Slot1");
  EXPECT_EQ(NextCommand(2), R"({"cmd":"buy-unit","unitId":"s2"})");
  ASSERT_TRUE(StepUntil([&] { return BenchID(1) == "s2"; }));
  EXPECT_EQ(SlotID(0), "s1");
  EXPECT_EQ(SlotID(1), "");
  EXPECT_EQ(SlotID(2), "s3");
  EXPECT_FALSE(engine::UiQuery::IsVisible(*Widget("Shop/Slots/Slot1/Content")));
  EXPECT_EQ(LabelText("ShopButton/Gold/Label"), "1");
  EXPECT_TRUE(IsGrey("Shop/Slots/Slot0/Content/Name"));
  EXPECT_TRUE(IsGrey("Shop/Buttons/Reroll/Label"));
  EXPECT_FALSE(engine::UiQuery::IsVisible(*Widget("Shop/Slots/Slot2/Flame")));  // no longer flagged

  // A reroll (greyed, still clickable) refills from slot 0 in the offer's order.
  Press("Shop/Buttons/Reroll");
  EXPECT_EQ(NextCommand(3), R"({"cmd":"refresh-shop"})");
  ASSERT_TRUE(StepUntil([&] { return SlotID(0) == "r1"; }));
  EXPECT_EQ(SlotID(1), "r2");
  EXPECT_EQ(SlotID(2), "");
  EXPECT_EQ(LabelText("ShopButton/Gold/Label"), "6");
  EXPECT_FALSE(IsGrey("Shop/Slots/Slot1/Content/Name"));
  EXPECT_FALSE(IsGrey("Shop/Buttons/ArmySize/Label"));

  Press("Shop/Buttons/Lock");
  EXPECT_EQ(NextCommand(4), R"({"cmd":"toggle-shop-lock"})");
  ASSERT_TRUE(StepUntil([&] { return shop->IsLocked; }));
  EXPECT_EQ(Widget("Shop/Buttons/Lock/Icon")->GetComponent<engine::Image>()->sprite(), "ui/shop_locked");

  Press("Shop/Buttons/ArmySize");
  EXPECT_EQ(NextCommand(5), R"({"cmd":"buy-board-unit-slot"})");
  ASSERT_TRUE(StepUntil([&] { return LabelText("ShopButton/Gold/Label") == "2"; }));
  EXPECT_EQ(LabelText("Shop/Buttons/ArmySize/Price/Label"), "6");
  EXPECT_TRUE(IsGrey("Shop/Buttons/ArmySize/Label"));
  EXPECT_EQ(LabelText("ArmySize/Label"), "0/4");

  // The shop button closes and opens the shop; its icon follows.
  engine::Image* icon = Widget("ShopButton/Icon")->GetComponent<engine::Image>();
  EXPECT_EQ(icon->sprite(), "ui/shop_close_icon");
  Press("ShopButton");
  ASSERT_TRUE(StepUntil([&] { return !shop->isTweening; }));
  EXPECT_FALSE(shop->IsVisible);
  EXPECT_FALSE(engine::UiQuery::IsVisible(*shop->node()));
  EXPECT_EQ(icon->sprite(), "ui/shop_icon");
  Press("ShopButton");
  ASSERT_TRUE(StepUntil([&] { return !shop->isTweening; }));
  EXPECT_TRUE(shop->IsVisible);
  EXPECT_EQ(icon->sprite(), "ui/shop_close_icon");
  EXPECT_EQ(Received().size(), 5u);  // opening and closing send nothing
}

TEST_F(ShopMatchTest, TheBenchShowsItsUnitsAndItsSellButtonSellsThroughTheEngine) {
  ASSERT_NO_FATAL_FAILURE(EnterBuyRound());
  BattleUI_BenchUnitHolder* slot = bench->Slot(0);
  ASSERT_NE(slot, nullptr);
  ASSERT_NE(slot->CurrentBoardUnit(), nullptr);  // the battlefield's object of "b1"
  EXPECT_EQ(slot->CurrentBoardUnit()->UnitData()->BattleID, "b1");
  // Level 2 shows the second star row only; the placeholder names the unit.
  EXPECT_FALSE(Widget("Bench/Slot0/Stars/Level1")->activeSelf());
  EXPECT_TRUE(Widget("Bench/Slot0/Stars/Level2")->activeSelf());
  EXPECT_FALSE(Widget("Bench/Slot0/Stars/Level3")->activeSelf());
  EXPECT_TRUE(engine::UiQuery::IsVisible(*Widget("Bench/Slot0/Picture/Card")));
  EXPECT_FALSE(LabelText("Bench/Slot0/Picture/Card/Name").empty());
  EXPECT_FALSE(engine::UiQuery::IsVisible(*Widget("Bench/Slot1/Sell")));  // empty slot

  Press("Bench/Slot0/Sell");
  EXPECT_EQ(NextCommand(2), R"({"cmd":"sell-unit","unitId":"b1"})");
  ASSERT_TRUE(StepUntil([&] { return BenchID(0).empty() && BenchID(1) == "s2"; }));
  EXPECT_EQ(LabelText("ShopButton/Gold/Label"), "4");

  // A texture from the capture camera replaces the placeholder.
  auto texture = std::make_shared<engine::RenderTexture>(64, 64, 16);
  bench->SetSlotCapture(1, texture);
  UnitSlotPicture* picture = bench->Slot(1)->picture.Get();
  EXPECT_TRUE(picture->ShowsCapture());
  EXPECT_FALSE(Widget("Bench/Slot1/Picture/Card")->activeSelf());
}

}  // namespace
}  // namespace Skarnvald
