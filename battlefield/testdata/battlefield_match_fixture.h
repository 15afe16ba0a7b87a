#pragma once
// A match over WSS against the real battlefield: the battle manager and its socket, the
// client's content catalogue with the battle scene, a unit and captain catalogue, and the
// realm service. Tests send the server's messages one at a time and step frames between.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/startup/asset_manager.h"
#include "battle/battle_engine.h"
#include "battle/battle_manager.h"
#include "battle/test_fixtures.h"
#include "battle/testdata/battle_net_fixture.h"
#include "battlefield/battlefield_cast.h"
#include "battlefield/battlefield_components.h"
#include "battlefield/battlefield_controller.h"
#include "battlefield/testdata/client_battle_scene.h"
#include "engine/content/content_store.h"
#include "engine/core/node.h"
#include "game/helpers/content_address_helper.h"
#include "online/army_manager.h"
#include "online/realm_manager.h"

namespace Skarnvald::testing {

class BattlefieldMatchTest : public BattleNetTest {
 protected:
  void SetUp() override {
    BattleNetTest::SetUp();
    std::string error;
    ASSERT_TRUE(ClientBattleScene::Prepare(harness.world(), army, &error)) << error;
    ASSERT_TRUE(army.ReadCatalogue(LoadFixture("get_units.json")));
    realms = ClientBattleScene::Open(harness.world(), army);
    BattleManager::GetOrCreate("Battle Manager");
    engine = BattleManager::Engine();
  }

  void StartMatchServer() {
    StartServer(R"({"ws":[{"path":"/match/*","on":[{"match":{"cmd":"connect"},"times":1,"reply":[]}]}]})");
    ConnectionSettings settings;
    settings.MatchID = "m1";
    settings.MatchURL = MatchUrl();
    engine->ConnectToMatch(settings);
    ASSERT_TRUE(StepUntil([&] { return Received().size() == 1; }));
  }

  // Sends one server message and steps until `handled` holds, then one frame more.
  void Send(const std::string& text, const std::function<bool()>& handled) {
    server.WsSend(text);
    ASSERT_TRUE(StepUntil([&] { return handled() && engine->QueuedMessageCount() == 0; })) << text;
    harness.StepFrame();
  }
  bool InState(BattleEngine::State s) const { return engine->CurrentState() == s; }

  BattlefieldController* Battlefield() const { return AsBattlefieldController(engine->BattlefieldController()); }
  BoardUnit* Unit(const std::string& id) const {
    auto* bf = Battlefield();
    if (!bf) return nullptr;
    auto it = bf->AllBoardUnitsByID().find(id);
    return it == bf->AllBoardUnitsByID().end() ? nullptr : it->second;
  }

  ArmyManager army;
  RealmManager* realms = nullptr;
  BattleEngine* engine = nullptr;
};

}  // namespace Skarnvald::testing
