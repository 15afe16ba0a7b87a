/*
 * Builds the server's JSON messages as text and drives a battle engine through whole rounds with
 * them. Match sets up the world and enters a game. StartRound and EndRound then pass their
 * messages one at a time through Send, which steps the world until the engine shows the expected
 * result. The message builders and Match share one id scheme: player 0 has the id of the local
 * user, and unit ids encode fight, side and index. Check ok() before using the engine, and let
 * playback run out before EndRound if the round is to be played in full.
 */
#pragma once
// A headless match for the battlefield benches: the client's content, the unit catalogue,
// the realms, the effect service and pool, and the battle manager; the server's messages
// go straight into the battle engine's inbound queue, the world steps at 60 frames a second.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <sys/resource.h>

#include "app/startup/asset_manager.h"
#include "battle/battle_engine.h"
#include "battle/battle_manager.h"
#include "battle/i_battlefield_controller.h"
#include "battle/test_fixtures.h"
#include "battlefield/battlefield_components.h"
#include "battlefield/effects/effect_manager.h"
#include "battlefield/effects/vfx_pool.h"
#include "engine/content/content_store.h"
#include "engine/core/node.h"
#include "engine/testing/headless_harness.h"
#include "game/helpers/content_address_helper.h"
#include "game/model/user.h"
#include "game/settings/config.h"
#include "online/army_manager.h"
#include "online/data_manager.h"
#include "online/realm_manager.h"

namespace skv_bench {

using namespace Skarnvald;
using State = BattleEngine::State;

// Fifteen units fill rows of six as 6, 6 and 3. More than 18 a side would spill into the other
// side's rows, and more than 50 would make unit ids collide.
constexpr int kFights = 5, kUnitsPerSide = 15;
constexpr int kPlayers = 2 * kFights;

inline std::string Id(const char* prefix, int i) { return prefix + std::to_string(i); }

// Returns a bare "players" member without outer braces, for splicing into a message. Captain types
// alternate by index, and fight f pairs players 2f and 2f+1, so the two sides of a fight always
// have different captains.
inline std::string PlayersJson() {
  std::string s = R"("players":[)";
  for (int p = 0; p < kPlayers; ++p) {
    if (p) s += ",";
    s += R"({"id":")" + (p == 0 ? std::string("u-42") : Id("p", p)) + R"(","name":"P)" + std::to_string(p) +
         R"(","health":100,"captain":{"type":")" + (p % 2 ? "ordrugg_one" : "vaelorin_prime") + R"("}})";
  }
  return s + "]";
}
// Player 0 takes the id Match gives the local user, which puts that user on side 0 of fight 0.
// PlayersJson spells the same rule out inline, so change both together.
inline std::string PlayerId(int p) { return p == 0 ? "u-42" : Id("p", p); }

// Each fight: fifteen units a side on rows 0-2 and 3-5; every unit walks a tile and back,
// attacks its opposite and is hit, over and over for `seconds`.
// `effects(fight, ms)`, when given, is the text of the effect events at that time: at 0 the
// report's "effects" array, later extra events of the tick (empty: none).
inline std::string RoundJson(float seconds, const std::function<std::string(int, int)>& effects = nullptr) {
  std::string s = R"({"action":"round","reports":[)";
  // Ticks fall every 100 ms strictly between 0 and this end: 3 seconds give 29 ticks, from 100 to
  // 2900.
  const int ms = int(seconds * 1000);
  for (int f = 0; f < kFights; ++f) {
    if (f) s += ",";
    s += R"({"id":"f)" + std::to_string(f) + R"(","time":)" + std::to_string(ms) +
         (effects ? R"(,"effects":[)" + effects(f, 0) + "]" : std::string()) + R"(,"players":[")" + PlayerId(2 * f) +
         R"(",")" + PlayerId(2 * f + 1) + R"("],"units":[)";
    for (int side = 0; side < 2; ++side)
      for (int u = 0; u < kUnitsPerSide; ++u) {
        if (side || u) s += ",";
        // Side 0 gets rows 0 to 2 and side 1 rows 3 to 5; unit 14 stands at x 2 in row 2 or row 5.
        const int y = side ? 3 + u / 6 : u / 6;
        // The number is fight * 100 + side * 50 + index, so unit 7 on side 1 of fight 2 is "u257".
        // The events below must build the same ids to reach these units.
        s += R"({"id":")" + Id("u", f * 100 + side * 50 + u) + R"(","pid":")" + PlayerId(2 * f + side) +
             R"(","type":9,"x":)" + std::to_string(u % 6) + R"(,"y":)" + std::to_string(y) + "}";
      }
    s += R"(],"ticks":[)";
    bool firstTick = true;
    for (int t = 100, step = 0; t < ms; t += 100, ++step) {
      if (!firstTick) s += ",";
      firstTick = false;
      s += R"({"t":)" + std::to_string(t) + R"(,"e":[)";
      // A sixth of the units act at each tick, in turn.
      bool firstEvent = true;
      // Step 1 picks units 1, 7 and 13 of each side, step 3 only 3 and 9. At least two a side act
      // at every tick, so the event list is never empty.
      for (int side = 0; side < 2; ++side)
        for (int u = step % 6; u < kUnitsPerSide; u += 6) {
          if (!firstEvent) s += ",";
          firstEvent = false;
          const std::string uid = Id("u", f * 100 + side * 50 + u);
          const std::string foe = Id("u", f * 100 + (1 - side) * 50 + u);
          const int y = side ? 3 + u / 6 : u / 6;
          // Odd passes of six steps return each unit to its own row; even passes move it one row
          // within its side's half. Side 0 goes 0 to 1, 1 to 2 and 2 to 1; side 1 goes 3 to 4, 4
          // to 3 and 5 to 4.
          const int toY = (step / 6) % 2 ? y : (side ? y - 1 + (y == 3) * 2 : y + 1 - (y == 2) * 2);
          s += R"({"uid":")" + uid + R"(","type":"move","tile":{"x":)" + std::to_string(u % 6) + R"(,"y":)" +
               std::to_string(toY) + "}},";
          s += R"({"uid":")" + uid + R"(","type":"attack","target":")" + foe + R"(","attackSpeed":1.0},)";
          // The reported health stays at 400 on every hit, so the damage never adds up however
          // long the round is.
          s += R"({"uid":")" + foe + R"(","type":"hit","by":")" + uid + R"(","damage":1,"health":400,"armor":2})";
        }
      if (effects) {
        const std::string more = effects(f, t);
        // The leading comma is valid because the unit events before it are never absent.
        if (!more.empty()) s += "," + more;
      }
      s += "]}";
    }
    s += "]}";
  }
  return s + "]}";
}

// The figure is a high-water mark for the whole process and never falls, so a later reading
// includes every earlier peak. Linux gives ru_maxrss in KiB.
inline long PeakResidentKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// A world with the client's content, the unit catalogue, the realms and the battle manager.
class Match {
 public:
  Match() {
    // A value already in the environment is kept.
    if (!std::getenv("SKV_SOURCE_DIR")) ::setenv("SKV_SOURCE_DIR", SKV_BENCH_SOURCE_DIR, 1);
    Config::Debug = true;
    User user;
    // Must equal PlayerId(0), or the local user would not be among the round's players.
    user.ID = "u-42";
    DataManager::User(user);
    harness_.SetFrameTime(1.0f / 60);
    BattlefieldComponents::RegisterComponentTypes();
    RealmManager::RegisterComponentType();
    auto& store = engine::ContentStore::Of(harness_.world());
    std::string error;
    ok_ = store.AddCatalogue(std::filesystem::path(SKV_BENCH_SOURCE_DIR) / "content/catalogue.json", &error);
    army_.Sources.UnitAddress = [](Unit::UnitType t) { return ContentAddressHelper::GetUnitAddressFromID(t); };
    army_.Sources.CaptainAddress = [](Captain::CaptainType t) {
      return ContentAddressHelper::GetCaptainAddressFromID(t);
    };
    army_.Sources.UnitModelScales = [](Unit::UnitType) { return ArmyManager::ModelScales{1.0f, 0.8f}; };
    army_.Sources.CaptainModelScales = [](Captain::CaptainType) { return ArmyManager::ModelScales{1.2f, 1.0f}; };
    // From here each check is joined to ok_ with &&, so after one failure the later waits are
    // skipped while the plain set-up still runs.
    ok_ = ok_ && army_.ReadCatalogue(testing::LoadFixture("get_units.json"));
    army_.AllUnitAddresses = store.AddressesOfLabel("Unit");
    army_.AllCaptainAddresses = store.AddressesOfLabel("Captain");
    engine::Node* managers = engine::Node::Create("Asset Manager");
    auto* realms = managers->AddComponent<RealmManager>();
    realms->Addresses = store.AddressesOfLabel("Realm");
    managers->AddComponent<AssetManager>()->realmManager = realms;
    BattleManager::GetOrCreate("Battle Manager");
    VfxPool::GetOrCreate("VFX Pool");
    EffectManager* effects = EffectManager::GetOrCreate("Effect Manager");
    bool effectsReady = false;
    effects->StartRoutine(effects->Init([&effectsReady] { effectsReady = true; }));
    // Init runs as a routine, so the world has to be stepped before its callback can set the flag.
    ok_ = ok_ && harness_.StepUntil([&] { return effectsReady; }, 1000);
    engine_ = BattleManager::Engine();
    ok_ = ok_ && Send(R"({"action":"enter","gameId":"g-b","realm":{"name":"ostrel"}})",
                      [&] { return engine_->SceneIsReady(); });
  }
  ~Match() { Config::Debug = false; }

  bool ok() const { return ok_; }
  BattleEngine& engine() { return *engine_; }
  engine::HeadlessHarness& harness() { return harness_; }

  // From the buy round to playback of `round`.
  bool StartRound(const std::string& round) {
    // Continues the object after PlayersJson: it starts with a comma and its last brace closes the
    // whole message.
    const std::string board = R"(,"shopData":{"units":[],"isLocked":false,"rerollCost":2,"freeUnits":0},)"
                              R"("bench":{"units":[]},"board":{"units":[]}})";
    // The && chain sends each message only after the one before it was handled, so the first step
    // that stalls ends the sequence with false.
    return Send(R"({"action":"buyround","countdown":30000,)" + PlayersJson() + board,
                [&] { return InState(State::BUY_ROUND); }) &&
           Send(R"({"action":"buyroundend","countdown":1000})", [&] { return InState(State::BUY_ROUND_END); }) &&
           Send(round,
                [&] {
                  // This message is recognised by its reports rather than by a state; the pointer
                  // is tested before the list behind it is read.
                  return engine_->CurrentBattleInfo()->BattleReports &&
                         !engine_->CurrentBattleInfo()->BattleReports->empty();
                }) &&
           Send(R"({"action":"startround"})", [&] { return InState(State::PLAYBACK); });
  }
  bool EndRound() {
    return Send(R"({"action":"endround","countdown":2000,)" + PlayersJson() + "}",
                [&] { return InState(State::ROUND_END); });
  }
  // The condition may already hold before the message is read, so the queue must be empty as well.
  // Returns false if that does not happen within the step limit.
  bool Send(const std::string& text, const std::function<bool()>& handled) {
    engine_->EnqueueMessage(text);
    return harness_.StepUntil([&] { return handled() && engine_->QueuedMessageCount() == 0; }, 10000);
  }

 private:
  bool InState(State s) const { return engine_->CurrentState() == s; }

  // Declared first, so the world is built before the other members and destroyed after them.
  engine::HeadlessHarness harness_;
  ArmyManager army_;
  BattleEngine* engine_ = nullptr;
  bool ok_ = false;
};

}  // namespace skv_bench
