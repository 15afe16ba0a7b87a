#pragma once
// A match over WSS with the real battlefield and the battle page over it: the battle page
// link shows the page on "enter", and the page's modules follow the scripted messages the
// test sends one at a time. The round has two fights: the own one (the own player second,
// two own units hitting with several damage types, an enemy hitting back) that ends
// first, and one of two others; a fifth participant is out of the match.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "app/pages/gui_manager.h"
#include "app/pages/page_manager.h"
#include "app/startup/app_components.h"
#include "battle/testdata/parse_json.h"
#include "battle_ui/battle_page_link.h"
#include "battle_ui/battle_ui_page.h"
#include "battle_ui/battle_ui_types.h"
#include "battlefield/testdata/battlefield_match_fixture.h"
#include "engine/content/content_store.h"
#include "engine/testing/scoped_link.h"
#include "frontend/frontend_page_types.h"

namespace Skarnvald::testing {

inline constexpr const char* kFightEnter = R"({"action":"enter","gameId":"g-7","realm":{"name":"ostrel"}})";

// The players: p5 is out of the match (no board); p4 fights with `p4Health`.
inline std::string FightPlayers(int ownHealth = 100, int p4Health = 50) {
  return R"("players":[{"id":"u-42","name":"Me","health":)" + std::to_string(ownHealth) +
         R"(,"gold":6,"maxBoardUnits":3,"captain":{"type":"vaelorin_prime"}},)"
         R"({"id":"p2","name":"Grelbo","health":90,"gold":4,"maxBoardUnits":2,"captain":{"type":"ordrugg_one"}},)"
         R"({"id":"p3","name":"Three","health":70,"gold":2,"maxBoardUnits":4,"captain":{"type":"ordrugg_one"}},)"
         R"({"id":"p4","name":"Four","health":)" +
         std::to_string(p4Health) +
         R"(,"captain":{"type":"vaelorin_prime"}},)"
         R"({"id":"p5","name":"Five","health":0,"captain":{"type":"ordrugg_one"}}])";
}

inline std::string FightBuyRound(int countdownMs) {
  return R"({"action":"buyround","countdown":)" + std::to_string(countdownMs) + "," + FightPlayers() +
         R"(,"shopData":{"units":[],"isLocked":false,"rerollCost":2,"freeUnits":0},)"
         R"("bench":{"units":[]},"board":{"units":[{"id":"m1","pid":"u-42","type":9,"x":1,"y":1},)"
         R"({"id":"m2","pid":"u-42","type":2,"x":2,"y":1}]}})";
}

inline constexpr const char* kFightRound = R"({"action":"round","reports":[
 {"id":"f1","time":1500,"players":["p2","u-42"],
  "units":[{"id":"m1","pid":"u-42","type":9,"x":1,"y":4},{"id":"m2","pid":"u-42","type":2,"x":2,"y":4},
           {"id":"e1","pid":"p2","type":9,"x":1,"y":1},{"id":"e2","pid":"p2","type":2,"x":3,"y":1}],
  "ticks":[
   {"t":100,"e":[{"uid":"m1","type":"attack","target":"e1","attackSpeed":1.0},{"uid":"e1","type":"attack","target":"m1","attackSpeed":1.0}]},
   {"t":300,"e":[{"uid":"e1","type":"hit","by":"m1","damage":40,"damageType":"normal","health":460,"armor":2},
                 {"uid":"m1","type":"hit","by":"e1","damage":55,"damageType":"normal","health":445,"armor":3}]},
   {"t":500,"e":[{"uid":"e2","type":"hit","by":"m2","damage":25,"damageType":"fire","health":475,"armor":1}]},
   {"t":700,"e":[{"uid":"e1","type":"hit","by":"m1","damage":15,"damageType":"drain","health":445,"armor":2},
                 {"uid":"e2","type":"hit","by":"m1","damage":30,"damageType":"piercing","health":445,"armor":1}]},
   {"t":900,"e":[{"uid":"e2","type":"hit","by":"m2","damage":35,"damageType":"ice","health":410,"armor":1}]},
   {"t":1100,"e":[{"uid":"e1","type":"dead"}]}]},
 {"id":"f2","time":3000,"players":["p3","p4"],
  "units":[{"id":"x1","pid":"p3","type":9,"x":2,"y":2},{"id":"x2","pid":"p4","type":9,"x":2,"y":3}],
  "ticks":[{"t":200,"e":[{"uid":"x1","type":"attack","target":"x2","attackSpeed":1.0}]},
           {"t":400,"e":[{"uid":"x2","type":"hit","by":"x1","damage":30,"health":470,"armor":4}]},
           {"t":2600,"e":[{"uid":"x2","type":"dead"}]}]}]})";

// The damage each unit of `owner` dealt in the round's reports, read from the message.
inline std::map<std::string, int> DamageDealtBy(const std::string& owner, const char* roundMessage) {
  std::map<std::string, int> dealt;
  const engine::Json round = ParseJson(roundMessage);
  for (const engine::Json& report : round["reports"].Elements()) {
    std::map<std::string, std::string> ownerOf;
    for (const engine::Json& u : report["units"].Elements()) ownerOf[u["id"].GetString()] = u["pid"].GetString();
    for (const engine::Json& tick : report["ticks"].Elements())
      for (const engine::Json& e : tick["e"].Elements())
        if (e["type"].GetString() == "hit" && ownerOf[e["by"].GetString()] == owner)
          dealt[e["by"].GetString()] += e["damage"].GetInt();
  }
  return dealt;
}

class FightPageTest : public BattlefieldMatchTest {
 protected:
  void SetUp() override {
    BattlefieldMatchTest::SetUp();
    if (HasFatalFailure()) return;
    RegisterAppComponentTypes();
    RegisterBattleUIComponentTypes();
    RegisterFrontendPageTypes();  // the UI manager content's menu background
    BattlefieldComponents::RegisterComponentTypes();
    engine::InstanceHandle gui = engine::ContentStore::Of(harness.world()).InstantiateAsync("Managers/GUI Manager");
    ASSERT_TRUE(harness.StepUntil([&] { return gui.IsDone(); }, 10));
    ASSERT_TRUE(gui.Succeeded()) << gui.error();
    link = std::make_unique<engine::testing::ScopedLink<IBattlePage>>(&pageLink);
  }
  void TearDown() override {
    link.reset();
    BattlefieldMatchTest::TearDown();
  }

  BattleUI_Page* Page() const {
    const PageInfo& info = GUIManager::Page()->CurrentPageInfo();
    return info.pageState == PageState::BATTLE_UI ? dynamic_cast<BattleUI_Page*>(info.page()) : nullptr;
  }

  // Connects, enters and plays up to the buy round with a countdown of `countdownMs`.
  void EnterBuyRound(int countdownMs) {
    StartMatchServer();
    Send(kFightEnter, [&] { return engine->SceneIsReady() && Page() != nullptr; });
    Send(FightBuyRound(countdownMs), [&] { return InState(BattleEngine::State::BUY_ROUND); });
  }
  // The buy round's end, the round and its start.
  void StartFight() {
    Send(R"({"action":"buyroundend","countdown":1000})", [&] { return InState(BattleEngine::State::BUY_ROUND_END); });
    Send(kFightRound, [&] {
      return engine->CurrentBattleInfo()->BattleReports && !engine->CurrentBattleInfo()->BattleReports->empty();
    });
    Send(R"({"action":"startround"})", [&] { return InState(BattleEngine::State::PLAYBACK); });
  }
  void StepUntilClock(float seconds) {
    ASSERT_TRUE(StepUntil([&] { return engine->PlaybackTickTimer() >= seconds; })) << seconds;
  }

  BattlePageLink pageLink;
  std::unique_ptr<engine::testing::ScopedLink<IBattlePage>> link;
};

}  // namespace Skarnvald::testing
