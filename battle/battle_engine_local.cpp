// The local battle simulator of the battle engine: tutorial and sandbox battles whose
// buy rounds the engine runs itself. Every change is written as an "update-data" message
// into the engine's own inbound queue, which the parser reads like a server message;
// only the fight is asked of the REST API.
#include <algorithm>
#include <cstdint>
#include <ctime>
#include <unordered_set>

#include "battle/battle_config.h"
#include "battle/battle_connection.h"
#include "battle/battle_engine.h"
#include "battle/battle_scene_controller.h"
#include "battle/debug_mode_unit_hooks.h"
#include "battle/i_battlefield_controller.h"
#include "battle/i_board_unit.h"
#include "engine/core/log.h"
#include "engine/core/tween.h"
#include "game/helpers/util.h"
#include "game/model/battle_report.h"
#include "game/model/unit.h"
#include "online/api_call_manager.h"
#include "online/army_manager.h"
#include "online/data_manager.h"
#include "online/login_manager.h"

namespace Skarnvald {
namespace {

using Location = Unit::Location;

int Cut(float v) { return static_cast<int>(v); }

bool SameKind(const Unit& a, const Unit& b) { return a.TypeID == b.TypeID && a.Level() == b.Level(); }

std::shared_ptr<Unit> FindByID(const UnitList& list, const std::string& id) {
  for (const auto& unit : list)
    if (unit && unit->BattleID == id) return unit;
  return nullptr;
}

// Removes the first entry with that id; false when there is none.
bool RemoveFirst(UnitList& list, const std::string& id) {
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& u) { return u && u->BattleID == id; });
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

void RemoveUnit(UnitList& list, const std::shared_ptr<Unit>& unit) {
  list.erase(std::remove(list.begin(), list.end(), unit), list.end());
}

// The units that stand on the board or the bench, each once: a unit that placement moved
// from the board to the bench stays in the board list with location BENCH and is also in
// the bench list; it counts once, as a bench unit. Board units come first, in list order.
UnitList UnitsInPlay(const BattleInfo& info) {
  UnitList out;
  std::unordered_set<std::string> seen;
  auto take = [&](const UnitList& list, Location where) {
    for (const auto& unit : list)
      if (unit && unit->CurrentPlayState == where && seen.insert(unit->BattleID).second) out.push_back(unit);
  };
  take(info.UnitsOnBoard, Location::BOARD);
  take(info.UnitsOnBench, Location::BENCH);
  return out;
}

LocalBattle::LocalPlayer Player(std::string id, std::string name, int health, int maxBoardUnits, std::string captain) {
  LocalBattle::LocalPlayer p;
  p.id = std::move(id);
  p.name = std::move(name);
  p.health = health;
  p.maxBoardUnits = maxBoardUnits;
  p.captain.type = std::move(captain);
  return p;
}

std::string CaptainStringID(Captain::CaptainType type) {
  const ArmyManager* army = ArmyManager::Instance();
  if (auto captain = army ? army->GetCaptainFromType(type) : nullptr; captain && !captain->TypeStringID.empty())
    return captain->TypeStringID;
  return std::string(Captain::GetStringID(type));
}

// "<short date> HH MM SS Battle Debug" in local time.
std::string LocalFightGameID() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  const std::size_t n = std::strftime(text, sizeof text, "%x %H %M %S", &local);
  return std::string(text, n) + " Battle Debug";
}

}  // namespace

// --- players

std::string BattleEngine::LocalTutorialPlayersData() {
  LocalPlayerData data;
  data.players.push_back(
      Player(BattleConfig::LOCAL_PLAYER_ONE_ID(), DataManager::User().Name, 75, 3, "lord_vaelorin_on_skarreth"));
  data.players.push_back(Player(BattleConfig::LOCAL_PLAYER_TWO_ID, "Grelbo", 85, 3, "ordrugg_one"));
  std::string text = data.ToText();
  Util::Log(text);
  return text;
}

std::string BattleEngine::LocalCustomCreatePlayers() const {
  LocalPlayerData data;
  data.players.push_back(Player(BattleConfig::LOCAL_PLAYER_ONE_ID(), "", 9999, 1000,
                                CaptainStringID(Captain::CaptainType::LORD_VAELORIN_SKARRETH)));
  data.players.push_back(
      Player(BattleConfig::LOCAL_PLAYER_TWO_ID, "", 9999, 1000, CaptainStringID(Captain::CaptainType::ORDRUGG)));
  return data.ToText();
}

// --- start

void BattleEngine::LocalStart(bool custom) {
  // Started while the last battle closes: its resets happen now, not over this battle.
  if (closing_) ResetAfterClose();
  if (custom) {
    SetIsCustomBattle(true);
  } else {
    SetIsTutorialBattle(true);
  }
  CurrentBattleInfo_ = std::make_shared<BattleInfo>();
  // Nothing of an earlier match may reach this battle.
  connectionMessageQueue.Clear();
  if (parser_) parser_->ResetTokenCheckSums();
  if (VelkorConnection::BattleConnection* connection = connection_.Get()) connection->SetLocalBattleCommands(this);
  localFightRunning_ = false;
}

void BattleEngine::LocalInitCustomBattle(std::function<void()> OnBattleSceneSetupComplete) {
  LocalStart(true);
  EnqueueMessage(LocalCustomCreatePlayers());
  engine::Weak<BattleEngine> self(this);
  DebugModeUnitHooks::OnUnitAddressAddedToBench = [self](const std::string& address) {
    if (BattleEngine* e = self.Get()) e->LocalAddNewUnitToBench(address);
  };
  DebugModeUnitHooks::OnUnitAddressAddedToBoard = [self](const std::string& address, engine::Vector2 position) {
    if (BattleEngine* e = self.Get()) e->LocalAddUnitToBoard(address, position);
  };
  LocalInit(std::move(OnBattleSceneSetupComplete));
}

void BattleEngine::LocalInitTutorialBattle(std::function<void()> OnBattleSceneSetupComplete) {
  LocalStart(false);
  EnqueueMessage(TutorialPlayersData.empty() ? LocalTutorialPlayersData() : TutorialPlayersData);
  LocalInit(std::move(OnBattleSceneSetupComplete));
}

void BattleEngine::LocalInit(std::function<void()> OnBattleSceneSetupComplete) {
  SetEngineState(State::INIT);
  CurrentBattleInfo_ = std::make_shared<BattleInfo>();
  if (!awakeHandle_) {
    awakeHandle_ = IBattlefieldController::OnBattlefieldControllerAwake.Add(
        [this](IBattlefieldController* controller) { OnBattlefieldControllerAwakeCheck(controller); });
  }
  Realm realm;
  realm.Type = Realm::RealmType::OSTREL;
  realm.TypeID = "ostrel";
  CurrentBattleInfo_->Realm = realm;
  customUnitBattleIdIncrementer = LOCAL_BATTLE_ID_START;

  const std::uint64_t generation = startupGeneration_;
  OnSceneReady = [this, generation, OnBattleSceneSetupComplete] {
    SetupBattlefieldController(*CurrentBattleInfo_, [this, generation, OnBattleSceneSetupComplete] {
      if (generation != startupGeneration_) return;  // closed in the meantime
      if (OnBattleSceneSetupComplete) OnBattleSceneSetupComplete();
      SetEngineState(State::BUY_ROUND);
    });
  };
  if (BattleSceneController* scenes = sceneController_.Get()) {
    scenes->OnSceneLoaded = [this] { OnSceneLoadedCheck(); };
    scenes->LoadBattleScene();
  } else {
    engine::Log::Error("BattleEngine | no battle scene controller; the local battle cannot load its scene");
  }
}

// --- the update message

void BattleEngine::LocalQueueUpdate() { EnqueueMessage(LocalCreateUpdateData()); }

std::string BattleEngine::LocalCreateUpdateData() {
  BattleInfo& info = *CurrentBattleInfo_;
  if (info.UnitsOnBench.empty()) OnLocalBenchIsEmpty.Invoke();
  if (info.UnitsOnBench.size() == 1) OnLocalBenchOneUnitLeft.Invoke();

  LocalUpdateData data;
  std::unordered_set<std::string> benchIDs;
  for (const auto& unit : info.UnitsOnBench) {
    if (!unit || unit->CurrentPlayState != Location::BENCH || !benchIDs.insert(unit->BattleID).second) continue;
    LocalUnit u;
    u.id = unit->BattleID;
    u.x = unit->BenchPosition;
    u.type = unit->TypeID;
    u.level = unit->Level();
    u.isUpgrade = unit->IsUpgrade;
    data.bench.units.push_back(std::move(u));
  }
  std::stable_sort(data.bench.units.begin(), data.bench.units.end(),
                   [](const LocalUnit& a, const LocalUnit& b) { return a.x < b.x; });

  for (const auto& unit : info.UnitsOnBoard) {
    if (!unit || unit->CurrentPlayState != Location::BOARD) continue;
    LocalUnit u;
    u.id = unit->BattleID;
    u.x = Cut(unit->BoardPosition.x);
    u.y = Cut(unit->BoardPosition.y);
    u.type = unit->TypeID;
    u.level = unit->Level();
    u.isUpgrade = unit->IsUpgrade;
    data.board.units.push_back(std::move(u));
  }
  std::stable_sort(data.board.units.begin(), data.board.units.end(),
                   [](const LocalUnit& a, const LocalUnit& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });

  data.shopData.rerollCost = 1;
  for (const auto& unit : info.UnitsInShop) {
    if (!unit) continue;
    LocalUnit u;
    u.id = unit->BattleID;
    u.type = unit->TypeID;
    u.level = unit->Level();
    u.pid = BattleConfig::LOCAL_PLAYER_ONE_ID();
    u.willUpgrade = LocalCheckIfUnitWillUpgrade(*unit);
    data.shopData.units.push_back(std::move(u));
  }
  std::string text = data.ToText();
  Util::Log(text);
  return text;
}

std::optional<int> BattleEngine::LocalGetFreeBenchPosition() const {
  int slots = BattleConfig::BENCH_UNITS_MAX_AMOUNT;
  if (BattlefieldController_) slots = static_cast<int>(BattlefieldController_->BenchPositions().size());
  std::unordered_set<int> taken;
  for (const auto& unit : CurrentBattleInfo_->UnitsOnBench)
    if (unit && unit->CurrentPlayState == Location::BENCH) taken.insert(unit->BenchPosition);
  for (int slot = 0; slot < slots; ++slot)
    if (!taken.count(slot)) return slot;
  return std::nullopt;
}

int BattleEngine::LocalFindUpgradeMatchesAmount(const Unit& unit) const {
  int matches = 0;
  for (const auto& other : UnitsInPlay(*CurrentBattleInfo_)) matches += SameKind(*other, unit);
  return matches;
}

std::string BattleEngine::LocalGetBattleID() { return std::to_string(++customUnitBattleIdIncrementer); }

std::shared_ptr<Unit> BattleEngine::LocalFindUnitData(const std::string& unitID) const {
  if (auto unit = CurrentBattleInfo_->GetUnitFromBattleID(unitID)) return unit;
  // Without a board unit for it, the lists are the best knowledge there is.
  if (auto unit = FindByID(CurrentBattleInfo_->UnitsOnBoard, unitID)) return unit;
  return FindByID(CurrentBattleInfo_->UnitsOnBench, unitID);
}

// --- commands

void BattleEngine::LocalBuyUnit(const std::string& unitID) {
  BattleInfo& info = *CurrentBattleInfo_;
  std::shared_ptr<Unit> unit = FindByID(info.UnitsInShop, unitID);
  if (!unit) return;
  // Counted now rather than read from the shop's last message, which a command of the
  // same frame may have outdated.
  if (LocalCheckIfUnitWillUpgrade(*unit) && unit->Level() < Unit::MAX_LEVEL) {
    LocalUpgradeUnit(unit);
  } else {
    std::optional<int> slot = LocalGetFreeBenchPosition();
    if (!slot) return;
    unit->CurrentPlayState = Location::BENCH;
    unit->BenchPosition = *slot;
    info.UnitsOnBench.push_back(unit);
    RemoveUnit(info.UnitsInShop, unit);
  }
  LocalQueueUpdate();
}

void BattleEngine::LocalUpgradeUnit(const std::shared_ptr<Unit>& newUnit) {
  BattleInfo& info = *CurrentBattleInfo_;
  RemoveUnit(info.UnitsInShop, newUnit);
  UnitList collected;
  std::shared_ptr<Unit> lastBoardUnit;
  for (const auto& unit : UnitsInPlay(info)) {
    if (!SameKind(*unit, *newUnit)) continue;
    collected.push_back(unit);
    if (unit->CurrentPlayState == Location::BOARD) lastBoardUnit = unit;
  }
  for (const auto& unit : collected) {
    RemoveUnit(info.UnitsOnBoard, unit);
    RemoveUnit(info.UnitsOnBench, unit);
  }
  newUnit->BattleID = LocalGetBattleID();
  newUnit->IsUpgrade = true;
  newUnit->WillUpgrade = false;
  newUnit->SetLevel(newUnit->Level() + 1);
  if (lastBoardUnit) {
    newUnit->CurrentPlayState = Location::BOARD;
    newUnit->BoardPosition = lastBoardUnit->BoardPosition;
    info.UnitsOnBoard.push_back(newUnit);
  } else if (std::optional<int> slot = LocalGetFreeBenchPosition()) {
    newUnit->CurrentPlayState = Location::BENCH;
    newUnit->BenchPosition = *slot;
    info.UnitsOnBench.push_back(newUnit);
  } else {
    newUnit->CurrentPlayState = Location::NONE;
  }
  // Three of the new level merge again; the top level merges no further.
  if (newUnit->Level() < Unit::MAX_LEVEL && newUnit->CurrentPlayState != Location::NONE &&
      LocalFindUpgradeMatchesAmount(*newUnit) == 3)
    LocalUpgradeUnit(newUnit);
}

void BattleEngine::LocalSellUnit(const std::string& unitID) {
  RemoveFirst(CurrentBattleInfo_->UnitsOnBoard, unitID);
  RemoveFirst(CurrentBattleInfo_->UnitsOnBench, unitID);
  LocalQueueUpdate();
}

void BattleEngine::LocalMoveUnitToBoardFromBench(const std::shared_ptr<Unit>& unit) {
  BattleInfo& info = *CurrentBattleInfo_;
  unit->CurrentPlayState = Location::BOARD;
  if (std::find(info.UnitsOnBoard.begin(), info.UnitsOnBoard.end(), unit) == info.UnitsOnBoard.end())
    info.UnitsOnBoard.push_back(unit);
  RemoveUnit(info.UnitsOnBench, unit);
}

void BattleEngine::LocalPlaceOnBoard(const std::string& unitID, engine::Vector2) {
  // Placement has already put the unit at its board position.
  if (std::shared_ptr<Unit> unit = FindByID(CurrentBattleInfo_->UnitsOnBench, unitID))
    LocalMoveUnitToBoardFromBench(unit);
  LocalQueueUpdate();
}

void BattleEngine::LocalPlaceUnitOnBench(const std::string& unitID, int benchPosition) {
  BattleInfo& info = *CurrentBattleInfo_;
  std::shared_ptr<Unit> data = LocalFindUnitData(unitID);
  std::shared_ptr<Unit> benchEntry = FindByID(info.UnitsOnBench, unitID);
  if (data && !benchEntry) {
    data->CurrentPlayState = Location::BENCH;
    data->BenchPosition = benchPosition;
    info.UnitsOnBench.push_back(data);
  } else if (benchEntry) {
    benchEntry->BenchPosition = benchPosition;
  }
  LocalQueueUpdate();
}

void BattleEngine::LocalSwapUnits(const std::string& unitIdA, const std::string& unitIdB) {
  BattleInfo& info = *CurrentBattleInfo_;
  std::shared_ptr<Unit> a = LocalFindUnitData(unitIdA);
  std::shared_ptr<Unit> b = LocalFindUnitData(unitIdB);
  if (!a || !b) return;
  std::shared_ptr<Unit> benchA = FindByID(info.UnitsOnBench, unitIdA);
  std::shared_ptr<Unit> benchB = FindByID(info.UnitsOnBench, unitIdB);
  const bool aOnBench = a->CurrentPlayState == Location::BENCH;
  const bool bOnBench = b->CurrentPlayState == Location::BENCH;
  // One went to the bench, the other to the board.
  auto exchange = [&](const std::shared_ptr<Unit>& toBench, const std::shared_ptr<Unit>& fromBenchEntry,
                      const std::shared_ptr<Unit>& toBenchEntry) {
    if (fromBenchEntry) LocalMoveUnitToBoardFromBench(fromBenchEntry);
    if (!toBenchEntry) info.UnitsOnBench.push_back(toBench);
  };
  if (aOnBench && !bOnBench) {
    exchange(a, benchB, benchA);
  } else if (bOnBench && !aOnBench) {
    exchange(b, benchA, benchB);
  } else if (aOnBench && bOnBench) {
    if (benchA) benchA->BenchPosition = a->BenchPosition;
    if (benchB) benchB->BenchPosition = b->BenchPosition;
  }
  LocalQueueUpdate();
}

// --- sandbox and tutorial additions

void BattleEngine::LocalAddNewUnitToBench(const std::string& unitAddress) {
  if (std::optional<int> slot = LocalGetFreeBenchPosition()) {
    const ArmyManager* army = ArmyManager::Instance();
    if (std::shared_ptr<Unit> unit = army ? army->GetNewUnitFromAddress(unitAddress) : nullptr) {
      unit->BattleID = LocalGetBattleID();
      unit->SetLevel(1);
      unit->CurrentPlayState = Location::BENCH;
      unit->BenchPosition = *slot;
      CurrentBattleInfo_->UnitsOnBench.push_back(unit);
    }
  }
  LocalQueueUpdate();
}

void BattleEngine::LocalAddUnitToBoard(const std::string& unitAddress, engine::Vector2 boardPosition) {
  const ArmyManager* army = ArmyManager::Instance();
  std::shared_ptr<Unit> unit = army ? army->GetNewUnitFromAddress(unitAddress) : nullptr;
  if (!unit) return;
  LocalAddUnitToBoard(unit->Type, boardPosition);
}

void BattleEngine::LocalCreateUnitOnBoard(const Unit& unit) {
  const ArmyManager* army = ArmyManager::Instance();
  std::shared_ptr<const Unit> record = army ? army->GetUnitFromTypeID(unit.TypeID) : nullptr;
  if (!record) {
    Util::LogError("Local battle: no catalogue unit of type " + std::to_string(unit.TypeID));
    return;
  }
  std::shared_ptr<Unit> copy = record->Clone();
  copy->BattleID = LocalGetBattleID();
  copy->SetLevel(1);
  copy->CurrentPlayState = Location::BOARD;
  copy->BoardPosition = unit.BoardPosition;
  CurrentBattleInfo_->UnitsOnBoard.push_back(copy);
}

void BattleEngine::LocalAddUnitToBoard(Unit::UnitType type, engine::Vector2 boardPosition) {
  Unit unit;
  unit.Type = type;
  unit.TypeID = static_cast<int>(type);
  unit.BoardPosition = boardPosition;
  LocalCreateUnitOnBoard(unit);
  LocalQueueUpdate();
}

void BattleEngine::LocalAddUnitsToBoard(const UnitList& units) {
  for (const auto& unit : units)
    if (unit) LocalCreateUnitOnBoard(*unit);
  LocalQueueUpdate();
}

void BattleEngine::LocalCreateShopUnit(Unit::UnitType type) {
  const ArmyManager* army = ArmyManager::Instance();
  std::shared_ptr<Unit> unit = army ? army->CloneUnitData(static_cast<int>(type)) : nullptr;
  if (!unit) {
    Util::LogError("Local battle: no catalogue unit of type " + std::to_string(static_cast<int>(type)));
    return;
  }
  unit->BattleID = LocalGetBattleID();
  unit->SetLevel(1);
  unit->CurrentPlayState = Location::SHOP;
  CurrentBattleInfo_->UnitsInShop.push_back(unit);
}

void BattleEngine::LocalAddUnitsToShop(Unit::UnitType unitA, Unit::UnitType unitB, Unit::UnitType unitC) {
  CurrentBattleInfo_->UnitsInShop.clear();
  for (Unit::UnitType type : {unitA, unitB, unitC})
    if (type != Unit::UnitType::NONE) LocalCreateShopUnit(type);
  LocalQueueUpdate();
}

void BattleEngine::LocalRemoveTeamFromBoard(TutorialPlayerID side) {
  UnitList& board = CurrentBattleInfo_->UnitsOnBoard;
  const bool ai = side == TutorialPlayerID::AI;
  board.erase(std::remove_if(board.begin(), board.end(),
                             [ai](const auto& u) {
                               if (!u) return false;
                               const int row = Cut(u->BoardPosition.y);
                               return ai ? row >= 3 && row <= 5 : row >= 0 && row <= 2;
                             }),
              board.end());
  LocalQueueUpdate();
}

// --- fight

std::string BattleEngine::BuildTeamJSonString(const std::vector<std::string>& units) {
  std::string text = "[";
  for (std::size_t i = 0; i < units.size(); ++i) text += (i ? "," : "") + units[i];
  return text + "]";
}

void BattleEngine::GetUnitsOnBoardAsJSon(
    const std::function<void(const std::vector<std::string>&, const std::vector<std::string>&)>& teams) {
  UnitList onBoard;
  if (BattlefieldController_) {
    for (const auto& [id, boardUnit] : BattlefieldController_->AllBoardUnits())
      if (std::shared_ptr<Unit> unit = boardUnit ? boardUnit->UnitData() : nullptr) onBoard.push_back(unit);
  } else {
    engine::Log::Warning("BattleEngine | local fight without a battlefield: the board list is sent");
    onBoard = CurrentBattleInfo_->UnitsOnBoard;
  }
  // The board unit map has no order of its own; the request gets a stable one.
  std::stable_sort(onBoard.begin(), onBoard.end(), [](const auto& a, const auto& b) {
    if (a->BattleID.size() != b->BattleID.size()) return a->BattleID.size() < b->BattleID.size();
    return a->BattleID < b->BattleID;
  });
  std::vector<std::string> first;
  std::vector<std::string> second;
  for (const auto& unit : onBoard) {
    if (unit->CurrentPlayState != Location::BOARD) continue;
    const int column = Cut(unit->BoardPosition.x);
    const int row = Cut(unit->BoardPosition.y);
    LocalUnit u;
    u.id = unit->BattleID;
    u.type = unit->TypeID;
    u.level = unit->Level();
    if (row >= 3) {
      u.x = BattleConfig::BOARD_COLUMNS - 1 - column;
      u.y = BattleConfig::BOARD_ROWS - 1 - row;
      second.push_back(u.ToText());
    } else {
      u.x = column;
      u.y = row;
      first.push_back(u.ToText());
    }
  }
  if (teams) teams(first, second);
}

void BattleEngine::LocalPlayBattle() {
  if (localFightRunning_) {
    Util::LogWarning("Local battle: a fight request is already running; this one is ignored");
    return;
  }
  std::string units1;
  std::string units2;
  GetUnitsOnBoardAsJSon([&](const std::vector<std::string>& a, const std::vector<std::string>& b) {
    units1 = BuildTeamJSonString(a);
    units2 = BuildTeamJSonString(b);
  });
  Util::Log("Team 1: " + units1);
  Util::Log("Team 2: " + units2);
  CurrentBattleInfo_->ResetForNewRound();

  APICallManager* api = APICallManager::Instance();
  if (!api) {
    LocalFightFailed("no REST client");
    return;
  }
  const bool connected = LoginManager::IsInstantiated() && LoginManager::Instance().IsConnected();
  FieldMap fields;
  fields.Set("units1", units1);
  fields.Set("units2", units2);
  fields.Set("user1_id", BattleConfig::LOCAL_PLAYER_ONE_ID());
  fields.Set("user2_id", BattleConfig::LOCAL_PLAYER_TWO_ID);
  localFightRunning_ = true;
  const std::uint64_t generation = startupGeneration_;
  api->Post(fields, connected ? API_TUTORIAL_RUN_BATTLE : API_TEST_RUN_MATCHUP,
            APICallManager::SuccessHandler(this,
                                           [this, generation](const engine::Json& reply) {
                                             if (generation != startupGeneration_ || !IsLocalBattle())
                                               return;  // the battle was closed
                                             LocalOnFightReply(reply);
                                           }),
            APICallManager::FailHandler(this, [this, generation](const std::string& error) {
              if (generation != startupGeneration_ || !IsLocalBattle()) return;
              LocalFightFailed(error.empty() ? "the fight request failed" : error);
            }));
}

void BattleEngine::LocalOnFightReply(const engine::Json& reply) {
  if (reply["error"].NotNull() || !reply["data"]["report"].IsObject()) {
    Util::LogError("Battle Report is null or error");
    LocalFightFailed(reply["error"].NotNull() ? reply["error"].ToString() : "the fight reply has no report");
    return;
  }
  bool handled = false;
  if (parser_) {
    parser_->GetBattleReportDebug(reply, *CurrentBattleInfo_, [&](const std::shared_ptr<BattleReport>& report) {
      if (handled || !report) return;
      handled = true;
      LocalOnFightReport(report, reply);
    });
  }
  if (!handled) LocalFightFailed("the fight report could not be read");
}

void BattleEngine::LocalOnFightReport(const std::shared_ptr<BattleReport>& report, const engine::Json& reply) {
  localFightRunning_ = false;
  BattleInfo& info = *CurrentBattleInfo_;
  info.GameID = LocalFightGameID();
  DebugAddBattleDataLog(BattleDebugLog(info.GameID, BattleParser::MessageActionType::ROUND, reply));
  if (!info.BattleReports) info.BattleReports.emplace();
  info.BattleReports->push_back(report);
  if (IBattlefieldController* bf = Battlefield("placing the local fight's units")) {
    bf->AssignBoardsAndUnitsToPlayers(info);
    bf->UpdateBoardUnitPool(info);
    bf->PlaceBoardUnitsOnBoard(info, false);
  }
  StartPlayback();
  StartRoundEndTimer(report->TimeDuration);
  SetEngineState(State::PLAYBACK);
  OnLocalBattleBegin.Invoke();
}

void BattleEngine::LocalFightFailed(const std::string& error) {
  localFightRunning_ = false;
  engine::Log::Error("Local battle: fight request failed: " + error);
  OnLocalBattleFightFailed.Invoke(error);
}

// --- round end and reset

void BattleEngine::StartRoundEndTimer(int timeInMiliseconds) {
  engine::Tweens::Cancel(tweenIdRoundEndTimer);
  const std::int64_t ms = std::max(timeInMiliseconds, 0);
  const std::int64_t seconds = (ms + BattleConfig::LOCAL_ROUND_END_TIME_ADDITION_MS) / 1000;
  tweenIdRoundEndTimer = engine::Tweens::DelayedCall(this, static_cast<float>(seconds), [this] {
                           tweenIdRoundEndTimer = 0;
                           if (!IsLocalBattle()) return;  // closed while it ran
                           OnLocalBattleEnd.Invoke();
                           LocalResetBattle();
                         }).id();
}

void BattleEngine::ClearUnitsStartingOffBoard() {
  std::vector<std::string> ids;
  for (const auto& unit : CurrentBattleInfo_->UnitsOnBoard)
    if (unit && unit->StartOffBoard) ids.push_back(unit->BattleID);
  for (const auto& id : ids) LocalSellUnit(id);
}

void BattleEngine::LocalResetBattle() {
  engine::Tweens::Cancel(tweenIdRoundEndTimer);
  tweenIdRoundEndTimer = 0;
  PlaybackIsRunning_ = false;
  ClearUnitsStartingOffBoard();
  OnLocalBattleReset.Invoke();
  SetEngineState(State::BUY_ROUND);
}

}  // namespace Skarnvald
