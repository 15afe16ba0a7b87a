// The shop and the bench in a match against the scripted match server and the real
// battlefield: presses on their buttons, routed as a pointer would go, send the exact
// command texts, and the gold, the affordability marks and the slots follow the updates
// the server answers with.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/pages/gui_manager.h"
#include "app/pages/page_manager.h"
#include "app/startup/app_components.h"
#include "app/widgets/button_click_behaviour.h"
#include "battle_ui/battle_page_link.h"
#include "battle_ui/battle_ui_page.h"
#include "battle_ui/battle_ui_types.h"
#include "battle_ui/bench/battle_ui_bench.h"
#include "battle_ui/bench/battle_ui_bench_unit_holder.h"
#include "battle_ui/bench/battle_ui_board_unit_counter.h"
#include "battle_ui/shop/battle_ui_coin_price_icon.h"
#include "battle_ui/shop/battle_ui_shop.h"
#include "battle_ui/shop/battle_ui_shop_button.h"
#include "battle_ui/shop/battle_ui_shop_unit_holder.h"
#include "battle_ui/shop/unit_slot_picture.h"
#include "battlefield/battle_board.h"
#include "battlefield/board_unit.h"
#include "battlefield/testdata/battlefield_match_fixture.h"
#include "engine/testing/scoped_link.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_input.h"
#include "engine/ui/ui_query.h"

namespace Skarnvald {
namespace {

using State = BattleEngine::State;

std::string Send(const std::string& text) { return R"({"send":)" + test_server::JsonQuote(text) + "}"; }

std::string Players(int gold, int maxBoardUnits, int slotCost) {
  return R"("players":[{"id":"u-42","name":"Me","health":100,"gold":)" + std::to_string(gold) + R"(,"maxBoardUnits":)" +
         std::to_string(maxBoardUnits) + R"(,"boardUnitSlotCost":)" + std::to_string(slotCost) +
         R"(,"captain":{"type":"vaelorin_prime"}},)"
         R"({"id":"p2","name":"Grelbo","health":100,"captain":{"type":"ordrugg_one"}}])";
}
// Mirethane (type 9) costs 3, Velmoor Hunters (47) 2, Witch Sidhra (42) 4.
constexpr const char* kOffer =
    R"("shopData":{"units":[{"id":"s1","type":9,"level":1},{"id":"s2","type":47,"level":1},)"
    R"({"id":"s3","type":42,"level":1,"willUpgrade":true}],"isLocked":false,"rerollCost":2,"freeUnits":0})";

std::string BuyRound() {
  return std::string(R"({"action":"buyround","countdown":30000,)") + Players(3, 3, 4) + "," + kOffer +
         R"(,"bench":{"units":[{"id":"b1","pid":"u-42","type":2,"level":2,"x":0,"y":0}]},"board":{"units":[]}})";
}

// The server's answers to the player's commands.
std::string Script() {
  const std::string afterBuy = std::string(R"({"action":"update-data",)") + Players(1, 3, 4) +
                               R"(,"shopData":{"units":[{"id":"s1","type":9,"level":1},)"
                               R"({"id":"s3","type":42,"level":1}],"isLocked":false,"rerollCost":2,"freeUnits":0},)"
                               R"("bench":{"units":[{"id":"b1","pid":"u-42","type":2,"level":2,"x":0,"y":0},)"
                               R"({"id":"s2","pid":"u-42","type":47,"level":1,"x":1,"y":0}]}})";
  const std::string afterReroll = std::string(R"({"action":"update-data",)") + Players(6, 3, 4) +
                                  R"(,"shopData":{"units":[{"id":"r1","type":2,"level":1},)"
                                  R"({"id":"r2","type":42,"level":1}],"isLocked":false,"rerollCost":2,"freeUnits":0}})";
  const std::string afterLock = R"({"action":"update-data","shopData":{"units":[{"id":"r1","type":2,"level":1},)"
                                R"({"id":"r2","type":42,"level":1}],"isLocked":true,"rerollCost":2,"freeUnits":0}})";
  const std::string afterSlot = std::string(R"({"action":"update-data",)") + Players(2, 4, 6) + "}";
  const std::string afterSell = std::string(R"({"action":"update-data",)") + Players(4, 4, 6) +
                                R"(,"bench":{"units":[{"id":"s2","pid":"u-42","type":47,"level":1,"x":1,"y":0}]}})";
  return R"({"ws":[{"path":"/match/*","on":[{"match":{"cmd":"connect"},"times":1,"reply":[]},)"
         R"({"match":{"cmd":"buy-unit"},"reply":[)" +
         Send(afterBuy) + R"(]},{"match":{"cmd":"refresh-shop"},"reply":[)" + Send(afterReroll) +
         R"(]},{"match":{"cmd":"toggle-shop-lock"},"reply":[)" + Send(afterLock) +
         R"(]},{"match":{"cmd":"buy-board-unit-slot"},"reply":[)" + Send(afterSlot) +
         R"(]},{"match":{"cmd":"sell-unit"},"reply":[)" + Send(afterSell) + "]}]}]}";
}

class ShopMatchTest : public testing::BattlefieldMatchTest {
 protected:
  void SetUp() override {
    BattlefieldMatchTest::SetUp();
    RegisterAppComponentTypes();
    RegisterBattleUIComponentTypes();
    engine::InstanceHandle gui = engine::ContentStore::Of(harness.world()).InstantiateAsync("Managers/GUI Manager");
    ASSERT_TRUE(harness.StepUntil([&] { return gui.IsDone(); }, 10));
    ASSERT_TRUE(gui.Succeeded()) << gui.error();
    link = std::make_unique<engine::testing::ScopedLink<IBattlePage>>(&pageLink);
  }
  void TearDown() override {
    link.reset();
    BattlefieldMatchTest::TearDown();
  }

  // Connected, entered and in the first buy round, with the shop open.
  void EnterBuyRound() {
    StartServer(Script());
    ConnectionSettings settings;
    settings.MatchID = "m1";
    settings.MatchURL = MatchUrl();
    engine->ConnectToMatch(settings);
    ASSERT_TRUE(StepUntil([&] { return Received().size() == 1; }));
    BattlefieldMatchTest::Send(R"({"action":"enter","gameId":"g-9","realm":{"name":"ostrel"}})",
                               [&] { return engine->SceneIsReady() && Page(); });
    BattlefieldMatchTest::Send(BuyRound(), [&] { return InState(State::BUY_ROUND); });
    page = Page();
    ASSERT_NE(page, nullptr);
    shop = page->shopController.Get();
    bench = page->benchController.Get();
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(bench, nullptr);
    ASSERT_TRUE(StepUntil([&] { return shop->IsVisible && !shop->isTweening; }));
  }

  BattleUI_Page* Page() const {
    const PageInfo& info = GUIManager::Page()->CurrentPageInfo();
    return info.pageState == PageState::BATTLE_UI ? dynamic_cast<BattleUI_Page*>(info.page()) : nullptr;
  }
  engine::Node* Widget(const std::string& path) const { return page->node()->Find(path); }
  // A press and release in the middle of the widget, routed as a pointer goes.
  void Press(const std::string& path) {
    engine::Node* n = Widget(path);
    ASSERT_NE(n, nullptr) << path;
    engine::ClickResult click = engine::PointerInput::Tap(engine::PointerInput::CenterOf(*n));
    ASSERT_TRUE(click.clicked) << path << ": " << click.reason;
  }
  // Steps until the server has `count` commands, then returns the last.
  std::string NextCommand(std::size_t count) {
    EXPECT_TRUE(StepUntil([&] { return Received().size() >= count; })) << "command " << count << " never came";
    const auto all = Received();
    return all.size() >= count ? all[count - 1] : std::string();
  }
  std::string LabelText(const std::string& path) const {
    engine::Node* n = Widget(path);
    engine::Label* l = n ? n->GetComponent<engine::Label>() : nullptr;
    return l ? l->text() : "<no label at " + path + ">";
  }
  bool IsGrey(const std::string& path) const {
    engine::Node* n = Widget(path);
    engine::Label* l = n ? n->GetComponent<engine::Label>() : nullptr;
    return l && l->color() == BattleUI_ShopUnitHolder::GREY;
  }
  std::string SlotID(int i) const {
    BattleUI_ShopUnitHolder* slot = shop->unitHolders[i].Get();
    return slot && slot->IsOccupied() ? slot->CurrentUnit()->BattleID : "";
  }
  std::string BenchID(int i) const {
    BattleUI_BenchUnitHolder* slot = bench->Slot(i);
    return slot && slot->IsOccupied() ? slot->CurrentUnit()->BattleID : "";
  }

  BattlePageLink pageLink;
  std::unique_ptr<engine::testing::ScopedLink<IBattlePage>> link;
  BattleUI_Page* page = nullptr;
  BattleUI_Shop* shop = nullptr;
  BattleUI_Bench* bench = nullptr;
};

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
