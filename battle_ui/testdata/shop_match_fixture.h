/*
 * Plays a scripted match for shop and bench tests, so that a press on a widget goes through the
 * page and the engine to a server whose answer comes back into the widgets. SetUp adds the UI
 * manager and the page link to the base fixture; EnterBuyRound then goes through connect, enter
 * and the first buy round and fills page, shop and bench. The helpers that look up widgets and
 * slots use those pointers, so a test calls EnterBuyRound first. The server's answers are fixed
 * texts: nothing in them is computed from the state before.
 */
#pragma once
// A match against the scripted match server and the real battlefield with the battle
// page shown through its link: the first buy round offers three units (one that would
// upgrade) and has one unit on the bench; the server answers every shop and bench
// command with the update a match server sends. Widgets are found by their paths in
// the page's template and pressed through the pointer routing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/pages/gui_manager.h"
#include "app/pages/page_manager.h"
#include "app/startup/app_components.h"
#include "battle_ui/battle_page_link.h"
#include "battle_ui/battle_ui_page.h"
#include "battle_ui/battle_ui_types.h"
#include "battle_ui/bench/battle_ui_bench.h"
#include "battle_ui/bench/battle_ui_bench_unit_holder.h"
#include "battle_ui/shop/battle_ui_shop.h"
#include "battle_ui/shop/battle_ui_shop_unit_holder.h"
#include "battlefield/testdata/battlefield_match_fixture.h"
#include "engine/testing/scoped_link.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_input.h"
#include "frontend/frontend_page_types.h"

namespace Skarnvald::testing {

// The message is JSON inside JSON, so its own quotes have to be escaped or the script's string
// would end at the first of them.
inline std::string SendAction(const std::string& text) { return R"({"send":)" + test_server::JsonQuote(text) + "}"; }

// Returns a bare "players" member without braces or commas around it; the caller joins it to the
// rest. Only u-42 takes the arguments: Players(3, 3, 4) gives 3 gold, 3 board units and a slot
// cost of 4.
inline std::string Players(int gold, int maxBoardUnits, int slotCost) {
  return R"("players":[{"id":"u-42","name":"Me","health":100,"gold":)" + std::to_string(gold) + R"(,"maxBoardUnits":)" +
         std::to_string(maxBoardUnits) + R"(,"boardUnitSlotCost":)" + std::to_string(slotCost) +
         R"(,"captain":{"type":"vaelorin_prime"}},)"
         R"({"id":"p2","name":"Grelbo","health":100,"captain":{"type":"ordrugg_one"}}])";
}
// Mirethane (type 9) costs 3, Velmoor Hunters (47) 2, Witch Sidhra (42) 4.
inline constexpr const char* kOffer =
    R"("shopData":{"units":[{"id":"s1","type":9,"level":1},{"id":"s2","type":47,"level":1},)"
    R"({"id":"s3","type":42,"level":1,"willUpgrade":true}],"isLocked":false,"rerollCost":2,"freeUnits":0})";

// With 3 gold the player can pay for s1 (3), s2 (2) or a reroll (2), but not for s3 (4) or a board
// slot (4).
inline std::string BuyRound() {
  return std::string(R"({"action":"buyround","countdown":30000,)") + Players(3, 3, 4) + "," + kOffer +
         R"(,"bench":{"units":[{"id":"b1","pid":"u-42","type":2,"level":2,"x":0,"y":0}]},"board":{"units":[]}})";
}

// The server's answers to the player's commands.
inline std::string Script() {
  // Fits the purchase of s2 alone: 3 gold less its cost of 2 leaves 1, and the unit moves to the
  // bench under the same id. Buying another unit gets the same answer.
  const std::string afterBuy = std::string(R"({"action":"update-data",)") + Players(1, 3, 4) +
                               R"(,"shopData":{"units":[{"id":"s1","type":9,"level":1},)"
                               R"({"id":"s3","type":42,"level":1}],"isLocked":false,"rerollCost":2,"freeUnits":0},)"
                               R"("bench":{"units":[{"id":"b1","pid":"u-42","type":2,"level":2,"x":0,"y":0},)"
                               R"({"id":"s2","pid":"u-42","type":47,"level":1,"x":1,"y":0}]}})";
  // The 6 gold is simply set, not worked out from the 1 left before; it covers the slot cost of 4.
  const std::string afterReroll = std::string(R"({"action":"update-data",)") + Players(6, 3, 4) +
                                  R"(,"shopData":{"units":[{"id":"r1","type":2,"level":1},)"
                                  R"({"id":"r2","type":42,"level":1}],"isLocked":false,"rerollCost":2,"freeUnits":0}})";
  const std::string afterLock = R"({"action":"update-data","shopData":{"units":[{"id":"r1","type":2,"level":1},)"
                                R"({"id":"r2","type":42,"level":1}],"isLocked":true,"rerollCost":2,"freeUnits":0}})";
  // 6 gold less the slot cost of 4 leaves 2; the limit goes from 3 to 4 and the next slot costs 6.
  const std::string afterSlot = std::string(R"({"action":"update-data",)") + Players(2, 4, 6) + "}";
  // Fits the sale of b1: s2 stays at x 1, and gold goes from 2 to 4.
  const std::string afterSell = std::string(R"({"action":"update-data",)") + Players(4, 4, 6) +
                                R"(,"bench":{"units":[{"id":"s2","pid":"u-42","type":47,"level":1,"x":1,"y":0}]}})";
  return R"({"ws":[{"path":"/match/*","on":[{"match":{"cmd":"connect"},"times":1,"reply":[]},)"
         R"({"match":{"cmd":"buy-unit"},"reply":[)" +
         SendAction(afterBuy) + R"(]},{"match":{"cmd":"refresh-shop"},"reply":[)" + SendAction(afterReroll) +
         R"(]},{"match":{"cmd":"toggle-shop-lock"},"reply":[)" + SendAction(afterLock) +
         R"(]},{"match":{"cmd":"buy-board-unit-slot"},"reply":[)" + SendAction(afterSlot) +
         R"(]},{"match":{"cmd":"sell-unit"},"reply":[)" + SendAction(afterSell) + "]}]}]}";
}

class ShopMatchTest : public BattlefieldMatchTest {
 protected:
  void SetUp() override {
    BattlefieldMatchTest::SetUp();
    // Registration comes before the instantiation below, which needs the component types its
    // content names.
    RegisterAppComponentTypes();
    RegisterBattleUIComponentTypes();
    RegisterFrontendPageTypes();  // the UI manager content's menu background
    engine::InstanceHandle gui = engine::ContentStore::Of(harness.world()).InstantiateAsync("Managers/GUI Manager");
    ASSERT_TRUE(harness.StepUntil([&] { return gui.IsDone(); }, 10));
    ASSERT_TRUE(gui.Succeeded()) << gui.error();
    link = std::make_unique<engine::testing::ScopedLink<IBattlePage>>(&pageLink);
  }
  void TearDown() override {
    // Released before the base fixture tears down, the reverse of the order in SetUp.
    link.reset();
    BattlefieldMatchTest::TearDown();
  }

  // Connected, entered and in the first buy round, with the shop open.
  void EnterBuyRound() {
    // A failed ASSERT leaves only this helper, not the test that called it, so page, shop and
    // bench may still be null afterwards.
    StartServer(Script());
    ConnectionSettings settings;
    settings.MatchID = "m1";
    settings.MatchURL = MatchUrl();
    engine->ConnectToMatch(settings);
    ASSERT_TRUE(StepUntil([&] { return Received().size() == 1; }));
    BattlefieldMatchTest::Send(R"({"action":"enter","gameId":"g-9","realm":{"name":"ostrel"}})",
                               [&] { return engine->SceneIsReady() && Page(); });
    BattlefieldMatchTest::Send(BuyRound(), [&] { return InState(BattleEngine::State::BUY_ROUND); });
    page = Page();
    ASSERT_NE(page, nullptr);
    shop = page->shopController.Get();
    bench = page->benchController.Get();
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(bench, nullptr);
    ASSERT_TRUE(StepUntil([&] { return shop->IsVisible && !shop->isTweening; }));
  }

  // Null while another page is current, which lets EnterBuyRound poll it until the battle page is
  // up.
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
    // EXPECT, because ASSERT cannot be used in a function that returns a value. The connect
    // command counts too, so the first command after EnterBuyRound is normally number 2.
    EXPECT_TRUE(StepUntil([&] { return Received().size() >= count; })) << "command " << count << " never came";
    const auto all = Received();
    return all.size() >= count ? all[count - 1] : std::string();
  }
  // A missing label gives a text with its path, so a failed comparison shows which widget was not
  // found.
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
  // Empty for a free slot; i must be within unitHolders, as it is not checked here.
  std::string SlotID(int i) const {
    BattleUI_ShopUnitHolder* slot = shop->unitHolders[i].Get();
    return slot && slot->IsOccupied() ? slot->CurrentUnit()->BattleID : "";
  }
  std::string BenchID(int i) const {
    BattleUI_BenchUnitHolder* slot = bench->Slot(i);
    return slot && slot->IsOccupied() ? slot->CurrentUnit()->BattleID : "";
  }

  // Declared before link, which points at it, so that it is destroyed after it.
  BattlePageLink pageLink;
  std::unique_ptr<engine::testing::ScopedLink<IBattlePage>> link;
  BattleUI_Page* page = nullptr;
  BattleUI_Shop* shop = nullptr;
  BattleUI_Bench* bench = nullptr;
};

}  // namespace Skarnvald::testing
