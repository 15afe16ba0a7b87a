/*
 * Plays a fixed match message by message, so that tests can look at the status bars at chosen
 * moments of the playback. A test calls EnterAndBuy, then PlayRound, then StepUntilClock with
 * rising times; the first two wait for the effect of each message before they send the next. The
 * lookups for the page, its bar controller and a unit's bar fetch the live object on each call and
 * give null when there is none. ExpectedBarPosition works out a bar's place from the camera alone,
 * as an independent measure for the bars.
 */
#pragma once
// A match over WSS against the real battlefield with the battle page shown on "enter":
// the battlefield fixture plus the UI manager content and the battle page link. The round
// has two fights: the own one (own player second, so on the north half; a unit entering
// mid-fight, one dying) and one of two other players.
#include <memory>
#include <string>
#include <vector>

#include "app/device/camera_manager.h"
#include "app/pages/gui_manager.h"
#include "app/pages/page_manager.h"
#include "app/startup/app_components.h"
#include "battle_ui/battle_page_link.h"
#include "battle_ui/battle_ui_page.h"
#include "battle_ui/battle_ui_types.h"
#include "battle_ui/status/battle_ui_unit_status_bar.h"
#include "battle_ui/status/battle_ui_unit_status_bar_controller.h"
#include "battlefield/battle_board.h"
#include "battlefield/board_unit.h"
#include "battlefield/testdata/battlefield_match_fixture.h"
#include "engine/media/camera.h"
#include "engine/testing/scoped_link.h"
#include "engine/ui/canvas.h"
#include "frontend/frontend_page_types.h"

namespace Skarnvald::testing {

// A piece of a JSON object, without outer braces or a comma at either end: whoever uses it puts it
// after another key and closes the object.
inline constexpr const char* kStatusBarPlayers =
    R"("players":[{"id":"u-42","name":"Me","health":100,"captain":{"type":"vaelorin_prime"}},)"
    R"({"id":"p2","name":"Grelbo","health":100,"captain":{"type":"ordrugg_one"}},)"
    R"({"id":"p3","name":"Three","health":100,"captain":{"type":"ordrugg_one"}},)"
    R"({"id":"p4","name":"Four","health":100,"captain":{"type":"vaelorin_prime"}}])";

// Units of type 9: 500 health, 5 armour, 100 mana at level 1.
inline constexpr const char* kStatusBarRound = R"({"action":"round","reports":[
 {"id":"f1","time":2000,"players":["p2","u-42"],
  "units":[{"id":"m1","pid":"u-42","type":9,"x":1,"y":4},{"id":"o1","pid":"u-42","type":9,"x":-1,"y":-1},
           {"id":"e1","pid":"p2","type":9,"x":1,"y":1}],
  "ticks":[
   {"t":100,"e":[{"uid":"m1","type":"move","tile":{"x":1,"y":3}},{"uid":"e1","type":"attack","target":"m1","attackSpeed":1.0}]},
   {"t":500,"e":[{"uid":"m1","type":"hit","by":"e1","damage":50,"damageType":"normal","health":450,"armor":3},
                 {"uid":"m1","type":"mana","amount":30}]},
   {"t":600,"e":[{"uid":"o1","type":"unit_tile","tile":{"x":3,"y":5}}]},
   {"t":800,"e":[{"uid":"m1","type":"mana","amount":50},{"uid":"e1","type":"hit","by":"m1","damage":40,"health":460,"armor":0}]},
   {"t":1200,"e":[{"uid":"e1","type":"dead"}]}]},
 {"id":"f2","time":1500,"players":["p3","p4"],
  "units":[{"id":"x1","pid":"p3","type":9,"x":2,"y":2},{"id":"x2","pid":"p4","type":9,"x":2,"y":3}],
  "ticks":[{"t":200,"e":[{"uid":"x1","type":"attack","target":"x2","attackSpeed":1.0}]},
           {"t":400,"e":[{"uid":"x2","type":"hit","by":"x1","damage":30,"health":470,"armor":4}]}]}]})";

class StatusBarMatchTest : public BattlefieldMatchTest {
 protected:
  // The base comes first, as it sets up the world used here. The component types are registered
  // before the content that is built from them is instantiated.
  void SetUp() override {
    BattlefieldMatchTest::SetUp();
    if (HasFatalFailure()) return;
    RegisterAppComponentTypes();
    RegisterBattleUIComponentTypes();
    RegisterFrontendPageTypes();  // the UI manager content's menu background
    engine::InstanceHandle gui = engine::ContentStore::Of(harness.world()).InstantiateAsync("Managers/GUI Manager");
    ASSERT_TRUE(harness.StepUntil([&] { return gui.IsDone(); }, 10));
    // IsDone only tells that loading has ended, so whether it ended well is checked separately.
    ASSERT_TRUE(gui.Succeeded()) << gui.error();
    // Puts pageLink in place as the game's IBattlePage for as long as the link object lives.
    link = std::make_unique<engine::testing::ScopedLink<IBattlePage>>(&pageLink);
  }
  // The link is taken back before the base tears down, so nothing can reach the page through it
  // during the teardown.
  void TearDown() override {
    link.reset();
    BattlefieldMatchTest::TearDown();
  }

  // The server's buy round with m1 on the own board and b1 on the own bench.
  static std::string BuyRound() {
    // m1 stands at (1, 1) here but starts at (1, 4) in the round's report, where its owner is the
    // second player.
    return std::string(R"({"action":"buyround","countdown":30000,)") + kStatusBarPlayers +
           R"(,"shopData":{"units":[],"isLocked":false,"rerollCost":2,"freeUnits":0},)"
           R"("bench":{"units":[{"id":"b1","pid":"u-42","type":47,"x":0,"y":0}]},)"
           R"("board":{"units":[{"id":"m1","pid":"u-42","type":9,"x":1,"y":1}]}})";
  }
  // The buy round alone is not enough to wait for: until the page is up as well, Bars() gives
  // null.
  void EnterAndBuy() {
    StartMatchServer();
    Send(R"({"action":"enter","gameId":"g-2","realm":{"name":"ostrel"}})", [&] { return engine->SceneIsReady(); });
    Send(BuyRound(), [&] { return InState(BattleEngine::State::BUY_ROUND) && Page(); });
  }
  // The reports must have arrived before "startround" is sent, because the playback runs on them.
  void PlayRound() {
    Send(R"({"action":"buyroundend","countdown":1000})", [&] { return InState(BattleEngine::State::BUY_ROUND_END); });
    Send(kStatusBarRound, [&] {
      return engine->CurrentBattleInfo()->BattleReports && !engine->CurrentBattleInfo()->BattleReports->empty();
    });
    Send(R"({"action":"startround"})", [&] { return InState(BattleEngine::State::PLAYBACK); });
  }
  // Stops on the first frame at or past the given time, so the clock may run over by part of a
  // frame. A time already passed returns without stepping. A timeout fails the test but returns
  // only from this helper.
  void StepUntilClock(float seconds) {
    ASSERT_TRUE(StepUntil([&] { return engine->PlaybackTickTimer() >= seconds; })) << seconds;
  }

  // Null while another page is in front. The UI managers themselves must exist, which SetUp sees
  // to.
  BattleUI_Page* Page() const {
    const PageInfo& info = GUIManager::Page()->CurrentPageInfo();
    return info.pageState == PageState::BATTLE_UI ? dynamic_cast<BattleUI_Page*>(info.page()) : nullptr;
  }
  BattleUI_UnitStatusBarController* Bars() const {
    BattleUI_Page* page = Page();
    return page ? page->unitStatusBarController.Get() : nullptr;
  }
  // Also takes a null unit, so the result of a failed unit lookup can be passed straight in.
  static BattleUI_UnitStatusBar* BarOf(BoardUnit* unit) {
    return unit ? dynamic_cast<BattleUI_UnitStatusBar*>(unit->BattleStatusBar) : nullptr;
  }
  // Where a bar over `unit` belongs on the page canvas now.
  static engine::Vector2 ExpectedBarPosition(BoardUnit* unit) {
    engine::Camera* camera = GUIManager::Camera()->CurrentBaseCamera();
    // The bar is anchored one world unit above the unit's position, not at its feet.
    const engine::Vector3 v = camera->WorldToViewportPoint(unit->node()->position() + engine::Vector3{0, 1, 0});
    const engine::Vector2 canvas = GUIManager::Page()->mainCanvas->size;
    // Viewport coordinates run from 0 to 1 from the corner, anchored positions from the canvas's
    // centre. On a canvas 1000 wide, x 0.75 becomes 750 - 500 = 250.
    return {v.x * canvas.x - canvas.x * 0.5f, v.y * canvas.y - canvas.y * 0.5f};
  }

  // Declared before link, which points to it, so that it is destroyed after it.
  BattlePageLink pageLink;
  std::unique_ptr<engine::testing::ScopedLink<IBattlePage>> link;
};

}  // namespace Skarnvald::testing
