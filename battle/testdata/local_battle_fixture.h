#pragma once
// Shared set-up of the local battle tests: the unit catalogue of the fixture reply, the
// battle manager with the local test battlefield's scene or the client's battle scene,
// and readers of what the simulator wrote.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "battle/battle_connection.h"
#include "battle/battle_engine.h"
#include "battle/battle_links.h"
#include "battle/battle_manager.h"
#include "battle/test_fixtures.h"
#include "battle/testdata/engine_recorder.h"
#include "battle/testdata/local_battlefield.h"
#include "battlefield/testdata/client_battle_scene.h"
#include "engine/testing/headless_harness.h"
#include "game/model/user.h"
#include "game/settings/config.h"
#include "online/army_manager.h"
#include "online/data_manager.h"

namespace Skarnvald::testing {

class LocalBattleEnv {
 public:
  using UT = Unit::UnitType;

  // The battle scene the local battle plays on: a small stand-in battlefield that writes
  // down the core's calls, or the client's scene with the real battlefield.
  enum class Scene { STAND_IN, CLIENT };

  // `world` must outlive the environment.
  explicit LocalBattleEnv(engine::HeadlessHarness& h, Scene scene = Scene::STAND_IN) : harness(h) {
    Config::Debug = true;
    User user;
    user.Name = "Tess";
    DataManager::User(user);
    if (scene == Scene::CLIENT) {
      std::string error;
      if (!ClientBattleScene::Prepare(harness.world(), army, &error)) ADD_FAILURE() << error;
      army.ReadCatalogue(LoadFixture("get_units.json"));
      ClientBattleScene::Open(harness.world(), army);
    } else {
      LocalTestBattlefield::Register();
      LocalTestBattlefield::journal.clear();
      army.Sources.UnitAddress = [](UT type) -> std::string { return type == UT::MIRETHANE ? "Units/Mirethane" : ""; };
      army.ReadCatalogue(LoadFixture("get_units.json"));
      LocalTestBattlefield::OpenContent(harness.world());
    }
    BattleManager::GetOrCreate("Battle Manager");
    engine = BattleManager::Engine();
    connection = BattleManager::BattleConnection();
    recorder = std::make_unique<EngineRecorder>(*engine);
    subs += engine->OnLocalBattleBegin.Add([this] { recorder->entries.push_back({0, "LocalBattleBegin"}); });
    subs += engine->OnLocalBattleEnd.Add([this] { recorder->entries.push_back({0, "LocalBattleEnd"}); });
    subs += engine->OnLocalBattleReset.Add([this] { recorder->entries.push_back({0, "LocalBattleReset"}); });
    subs += engine->OnLocalBenchIsEmpty.Add([this] { recorder->entries.push_back({0, "BenchIsEmpty"}); });
    subs += engine->OnLocalBenchOneUnitLeft.Add([this] { recorder->entries.push_back({0, "BenchOneUnitLeft"}); });
    subs += engine->OnLocalBattleFightFailed.Add([this](const std::string& e) {
      recorder->entries.push_back({0, "FightFailed " + e});
    });
  }
  ~LocalBattleEnv() { Config::Debug = false; }

  // The running battle's battlefield, as the match state finds it.
  LocalTestBattlefield* Battlefield() const {
    return dynamic_cast<LocalTestBattlefield*>(BattleLinks::GetBattlefieldController());
  }
  BattleInfo& Info() const { return *engine->CurrentBattleInfo(); }

  // Starts a tutorial (or sandbox) battle and waits for its buy round with the players
  // message read.
  bool Start(bool tutorial, const std::function<bool(const std::function<bool()>&)>& stepUntil) {
    if (tutorial) {
      engine->LocalInitTutorialBattle([this] { ++setupComplete; });
    } else {
      engine->LocalInitCustomBattle([this] { ++setupComplete; });
    }
    return stepUntil([this] {
      return engine->CurrentState() == BattleEngine::State::BUY_ROUND && engine->QueuedMessageCount() == 0;
    });
  }

  // The last update message the simulator wrote.
  std::string LastUpdate() const {
    const auto& lines = harness.logLines();
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
      auto begin = it->find(R"({"action":"update-data","bench")");
      if (begin == std::string::npos) continue;
      return it->substr(begin, it->rfind('}') + 1 - begin);
    }
    return {};
  }
  int Count(const std::string& text) const { return recorder->Count(text); }
  std::string ShopID(std::size_t i = 0) const {
    return i < Info().UnitsInShop.size() ? Info().UnitsInShop[i]->BattleID : std::string();
  }

  engine::HeadlessHarness& harness;
  ArmyManager army;
  BattleEngine* engine = nullptr;
  VelkorConnection::BattleConnection* connection = nullptr;
  std::unique_ptr<EngineRecorder> recorder;
  engine::Subscriptions subs;
  int setupComplete = 0;
};

}  // namespace Skarnvald::testing
