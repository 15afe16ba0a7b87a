/*
 * Turns the JSON messages of a match into changes of a BattleInfo and into records handed to
 * callbacks. ParseWSMessage names the action, and the caller then picks the matching parse method.
 * Players, shop, board and bench each pass through Changed, which compares a stored fingerprint,
 * so what a message does depends on the messages before it until ResetTokenCheckSums is called. A
 * round takes one of two paths: ParseActionRound reads it straight into the match state, or
 * ReadServerMessage reads it into a separate state that AdoptRound later takes over. Both paths
 * build their reports in ParseBattleReport.
 */
#include "battle/battle_parser.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "battle/battle_info.h"
#include "battle/battle_links.h"
#include "battle/tick_event_arena.h"
#include "battle/tick_event_merger.h"
#include "engine/core/log.h"
#include "game/helpers/util.h"
#include "game/model/battle_player.h"
#include "game/model/battle_report.h"
#include "game/model/intermission_data.h"
#include "game/model/post_match_data.h"
#include "game/model/realm.h"
#include "game/model/unit.h"
#include "online/army_manager.h"

namespace Skarnvald {

namespace {

using Action = BattleParser::MessageActionType;

struct ActionName {
  std::string_view text;
  Action type;
};

// Serves both directions, text to action and action to text. NONE has no entry, so GetActionString
// answers it with an empty view; the other views point at string literals and stay valid for the
// whole run.
constexpr ActionName kActions[] = {
    {"enter", Action::ENTER},
    {"start", Action::START},
    {"buyround", Action::BUY_ROUND},
    {"buyroundend", Action::BUY_ROUND_END},
    {"round", Action::ROUND},
    {"startround", Action::START_ROUND},
    {"endround", Action::END_ROUND},
    {"update-data", Action::UPDATE_DATA},
    {"catchup-intermission", Action::CATCH_UP_INTERMISSION},
    {"catchup-next", Action::CATCH_UP_NEXT},
    {"catchup-pick", Action::CATCH_UP_PICK},
    {"catchup-end", Action::CATCH_UP_END},
    {"status", Action::STATUS},
    {"finish", Action::FINISH},
};

// Battle units of an array in order; null entries are skipped silently, entries that
// are not objects with a logged error.
UnitList ReadBattleUnits(const engine::Json& units, Unit::Location location, std::string_view where) {
  UnitList out;
  // Counted here and logged once after the loop, so a broken array gives one error line and not
  // one per entry.
  std::size_t skipped = 0;
  for (const auto& entry : units.Elements()) {
    if (!entry.NotNull()) continue;
    if (!entry.IsObject()) {
      ++skipped;
      continue;
    }
    auto unit = Unit::BattleUnitFromToken(entry);
    if (!unit) continue;  // unknown type, already logged
    unit->CurrentPlayState = location;
    out.push_back(std::move(unit));
  }
  if (skipped > 0) {
    engine::Log::Error("Skipped " + std::to_string(skipped) + " " + std::string(where) +
                       " unit entries that are not objects");
  }
  return out;
}

// Battle id -> the first unit of that id (board units come before bench units).
std::unordered_map<std::string, std::shared_ptr<Unit>> IndexByBattleID(const UnitList& units) {
  std::unordered_map<std::string, std::shared_ptr<Unit>> index;
  index.reserve(units.size());
  for (const auto& unit : units) {
    // emplace leaves an existing key alone, which is what makes the first unit of an id win.
    if (unit) index.emplace(unit->BattleID, unit);
  }
  return index;
}

}  // namespace

// The round-end handler captures a raw this, so the subscription has to end with the parser.
BattleParser::~BattleParser() { OnDisable(); }

void BattleParser::OnEnable(engine::Event<>& onStateRoundEnd) {
  // Drops an earlier subscription first, so calling this again, even with another event, leaves
  // one handler.
  OnDisable();
  roundEndEvent_ = &onStateRoundEnd;
  roundEndHandle_ = onStateRoundEnd.Add([this] { boardTokenCheckSum_.clear(); });
}

void BattleParser::OnDisable() {
  roundEndHandle_.Reset();
  roundEndEvent_ = nullptr;
}

BattleParser::MessageActionType BattleParser::ParseWSMessage(const engine::Json& token) {
  engine::Json action = token["action"];
  if (!action.IsString()) return Action::NONE;
  const std::string_view text = action.GetStringView();
  for (const auto& entry : kActions) {
    if (entry.text == text) return entry.type;
  }
  return Action::NONE;
}

std::string_view BattleParser::GetActionString(MessageActionType type) {
  for (const auto& entry : kActions) {
    if (entry.type == type) return entry.text;
  }
  return {};
}

// The new fingerprint is stored before the caller has read the content. A section whose entries
// are then skipped as malformed is therefore not tried again when the same text arrives; clearing
// the stored string is what lets it through.
bool BattleParser::Changed(const engine::Json& subDocument, std::string& checkSum) {
  std::string fingerprint = Util::GetCheckSumMD5(subDocument.ToString());
  if (fingerprint == checkSum) return false;
  checkSum = std::move(fingerprint);
  return true;
}

void BattleParser::ParsePlayersData(const engine::Json& token, BattleInfo& info,
                                    const std::function<void()>& onPlayersChanged) {
  auto store = [&info](const std::shared_ptr<BattlePlayer>& player) {
    if (!player) return;
    // A participant without id has no key in the match state; keeping it would
    // only shadow the look-ups.
    if (player->Stats.ID.empty()) {
      engine::Log::Error("Skipped a participant without id");
      return;
    }
    info.UpdateBattlePlayer(player);
  };
  bool playersChanged = false;
  // The null test comes first, so a message without the section leaves the fingerprint alone, and
  // the same section sent again later still counts as unchanged.
  if (auto players = token["players"]; players.NotNull() && Changed(players, playersTokenCheckSum_)) {
    for (const auto& player : BattlePlayer::BattlePlayersFromToken(players)) store(player);
    playersChanged = true;
  }
  // Read after "players", so the single entry is stored last when a message carries both. This
  // branch notifies and returns, which keeps a change of both sections to one call.
  if (auto player = token["player"]; player.NotNull() && Changed(player, playerTokenCheckSum_)) {
    if (player.IsObject()) {
      store(BattlePlayer::BattlePlayerFromToken(player));
    } else {
      engine::Log::Error("Skipped a \"player\" that is not an object");
    }
    if (onPlayersChanged) onPlayersChanged();
    return;
  }
  if (playersChanged && onPlayersChanged) onPlayersChanged();
}

// A field the message lacks keeps its earlier value in the match state.
void BattleParser::ParseActionEnter(const engine::Json& token, BattleInfo& info) {
  if (auto id = token["gameId"]; id.NotNull()) info.GameID = id.GetString();
  if (auto realm = token["realm"]; realm.NotNull()) info.Realm = Realm::RealmFromToken(realm);
}

void BattleParser::ParseCountdown(const engine::Json& token, const std::function<void(int)>& onCountdown) {
  if (auto countdown = token["countdown"]; countdown.NotNull() && onCountdown) onCountdown(countdown.GetInt());
}

void BattleParser::ParseActionUpdateData(const engine::Json& token, BattleInfo& info,
                                         const std::function<void(const UpdateData&)>& onUpdate) {
  UpdateData data;
  data.shopData = ParseShopData(token, info);
  // The board is read before the bench because it looks its units up in the match state: a unit
  // that moved from bench to board is still on the old bench list at this point and keeps its
  // object.
  data.boardUpdated = ParseOwnBoardData(token, info);
  data.benchData = ParseBenchData(token, info);
  if (onUpdate) onUpdate(data);
}

std::shared_ptr<ShopData> BattleParser::ParseShopData(const engine::Json& token, BattleInfo& info) {
  engine::Json shop = token["shopData"];
  if (!shop.NotNull() || !Changed(shop, shopTokenCheckSum_)) return nullptr;
  auto data = std::make_shared<ShopData>();
  if (auto units = shop["units"]; units.NotNull()) {
    data->Units = ReadBattleUnits(units, Unit::Location::SHOP, "shop");
    // Tells an empty shop from a message without a unit list; in the second case info.UnitsInShop
    // stays as it was.
    data->HasUnits = true;
    info.UnitsInShop = data->Units;
  }
  if (auto v = shop["isLocked"]; v.NotNull()) data->IsLocked = v.GetBool();
  if (auto v = shop["rerollCost"]; v.NotNull()) data->RerollCost = v.GetInt();
  if (auto v = shop["freeUnits"]; v.NotNull()) data->FreeUnits = v.GetInt();
  return data;
}

std::string BattleParser::GetBoardUnitPlayerOwnerID(const Unit& unit, const BattleInfo& info) {
  if (BattleLinks::GetIsTutorialBattle()) {
    // In the tutorial the row decides the side: a unit at y 3 goes to player two, one at y 2 to
    // the local player one. Outside it the own board holds the player's own units.
    return unit.BoardPosition.y >= 3 ? std::string(BattleLinks::LOCAL_PLAYER_TWO_ID)
                                     : BattleLinks::GetLocalPlayerOneID();
  }
  return info.PlayerSelfID();
}

bool BattleParser::ParseOwnBoardData(const engine::Json& token, BattleInfo& info) {
  engine::Json board = token["board"];
  if (!board.NotNull()) return false;
  engine::Json units = board["units"];
  // The fingerprint covers the whole "board" object, not just its units. A board without units
  // returns before it is touched.
  if (!units.NotNull() || !Changed(board, boardTokenCheckSum_)) return false;
  const auto known = IndexByBattleID(info.GetAllBenchAndBoardUnits());
  UnitList onBoard;
  for (auto& unit : ReadBattleUnits(units, Unit::Location::BOARD, "board")) {
    unit->PlayerOwnerID = GetBoardUnitPlayerOwnerID(*unit, info);
    auto it = known.find(unit->BattleID);
    // A unit already known by its battle id keeps its object, so whoever holds a pointer to it
    // sees the move. Only these four fields are carried over from the new entry, which is then
    // dropped in favour of the kept object.
    if (it != known.end()) {
      Unit& kept = *it->second;
      kept.CurrentPlayState = unit->CurrentPlayState;
      kept.PlayerOwnerID = unit->PlayerOwnerID;
      kept.BoardPosition = unit->BoardPosition;
      kept.IsUpgrade = unit->IsUpgrade;
      unit = it->second;
    }
    onBoard.push_back(std::move(unit));
  }
  info.UnitsOnBoard = std::move(onBoard);
  return true;
}

// Starts from a default unit, or from a catalogue copy when there is a "type". The copy replaces
// the whole object, so it must come before the fields below, which overwrite its values where the
// message has them. A missing ArmyManager counts as an unknown type.
std::shared_ptr<Unit> BattleParser::ParseBenchUnit(const engine::Json& token) {
  auto unit = std::make_shared<Unit>();
  if (auto type = token["type"]; type.NotNull()) {
    const ArmyManager* army = ArmyManager::Instance();
    auto copy = army ? army->CloneUnitData(type.GetInt()) : nullptr;
    if (!copy) {
      engine::Log::Error("Skipped a bench unit of type " + type.ToString() + " that the unit catalogue lacks");
      return nullptr;
    }
    unit = std::move(copy);
  }
  if (auto v = token["id"]; v.NotNull()) unit->BattleID = v.GetString();
  if (auto v = token["level"]; v.NotNull()) unit->SetLevel(v.GetInt());
  if (auto v = token["x"]; v.NotNull()) unit->BenchPosition = v.GetInt();
  if (auto v = token["isUpgrade"]; v.NotNull()) unit->IsUpgrade = v.GetBool();
  return unit;
}

std::shared_ptr<BenchData> BattleParser::ParseBenchData(const engine::Json& token, BattleInfo& info) {
  engine::Json bench = token["bench"];
  if (!bench.NotNull()) return nullptr;
  engine::Json units = bench["units"];
  if (!units.NotNull() || !Changed(bench, benchTokenCheckSum_)) return nullptr;
  const auto known = IndexByBattleID(info.GetAllBenchAndBoardUnits());
  const std::string self = info.PlayerSelfID();
  UnitList onBench;
  for (const auto& entry : units.Elements()) {
    if (!entry.NotNull()) continue;
    if (!entry.IsObject()) {
      engine::Log::Error("Skipped a bench unit entry that is not an object");
      continue;
    }
    auto unit = ParseBenchUnit(entry);
    if (!unit) continue;
    unit->PlayerOwnerID = self;
    unit->CurrentPlayState = Unit::Location::BENCH;
    // Unlike the board, the bench list takes the newly read object. A known object with the same
    // id is only brought into line in state, owner and position, for those who still hold it.
    if (auto it = known.find(unit->BattleID); it != known.end()) {
      it->second->CurrentPlayState = unit->CurrentPlayState;
      it->second->PlayerOwnerID = unit->PlayerOwnerID;
      it->second->BenchPosition = unit->BenchPosition;
    }
    onBench.push_back(std::move(unit));
  }
  // Copied before the move in the next line empties onBench. Both lists share the same unit
  // objects.
  info.UnitsOnBench = onBench;
  return std::make_shared<BenchData>(std::move(onBench));
}

void BattleParser::ParseActionRound(const engine::Json& token, BattleInfo& info,
                                    const std::function<void()>& onAllReportsParsed) {
  engine::Json reports = token["reports"];
  if (!reports.NotNull()) return;
  // Each report appends its units to this list, so it is emptied once per message, and only after
  // "reports" is known to be there.
  info.UnitsOnBoard = UnitList();
  const std::vector<engine::Json> entries = reports.Elements();
  // The usable reports are gathered first because the completion call needs their number in
  // advance: of [null, {...}, 7, {...}] two remain, and the second one read completes the round.
  // The pointers refer into entries, which must not change or go away before the loop below ends.
  std::vector<const engine::Json*> present;
  present.reserve(entries.size());
  for (const auto& entry : entries) {
    if (!entry.NotNull()) continue;
    if (!entry.IsObject()) {
      engine::Log::Error("Skipped a battle report that is not an object");
      continue;
    }
    present.push_back(&entry);
  }
  reportsParsedThisRound_ = 0;
  const int expected = static_cast<int>(present.size());
  for (const engine::Json* entry : present) {
    ParseBattleReport(*entry, info, [&](const std::shared_ptr<BattleReport>& report) {
      AddParsedReport(report, info, expected, onAllReportsParsed);
    });
  }
}

BattleParser::ReadMessage BattleParser::ReadServerMessage(std::string_view text, const UnitCatalogue* catalogue) {
  // Held until the function returns, since the units of the round are built further down.
  const UnitCatalogue::ReaderScope scope(catalogue);
  ReadMessage read;
  read.token = engine::Json::Parse(text, &read.error);
  if (read.token.IsMissing() || ParseWSMessage(read.token) != MessageActionType::ROUND) return read;
  if (!read.token["reports"].NotNull()) return read;
  read.round = std::make_shared<BattleInfo>();
  read.round->ResetForNewRound();
  // A parser of its own brings its own counter and fingerprints, so the main loop's parser is not
  // touched from another thread. The completion callback is null here because AdoptRound makes
  // that call later.
  BattleParser parser;
  parser.ParseActionRound(read.token, *read.round, nullptr);
  read.reportCount = parser.reportsParsedThisRound_;
  return read;
}

void BattleParser::AdoptRound(ReadMessage& read, BattleInfo& info, const std::function<void()>& onAllReportsParsed) {
  // No separate round means the document was not a "round" with reports, or was not read ahead, so
  // it is parsed here directly.
  if (!read.round) {
    ParseActionRound(read.token, info, onAllReportsParsed);
    return;
  }
  info.TakeRoundFrom(*read.round);
  read.round.reset();
  // Leaves the counter where direct parsing would have left it.
  reportsParsedThisRound_ = read.reportCount;
  if (read.reportCount > 0 && onAllReportsParsed) onAllReportsParsed();
}

std::shared_ptr<BattleReport> BattleParser::ParseBattleReport(const engine::Json& reportToken, BattleInfo& info,
                                                              const ReportAction& onReport) {
  auto report = std::make_shared<BattleReport>();
  report->ReadHeader(reportToken);

  engine::Json units = reportToken["units"];
  if (units.NotNull()) {
    for (auto& unit : ReadBattleUnits(units, Unit::Location::BOARD, "report")) {
      unit->TickEvents = TickEventList();
      // The first unit of an id wins. A later one is kept off the board list too, as its events
      // would have no place in the report.
      if (!report->AllUnits.Add(unit->BattleID, unit)) {
        Util::LogError("Dublicate ID in round data: " + unit->BattleID);
        continue;  // one unit object per id, on the board as in the fight
      }
      info.UnitsOnBoard.push_back(std::move(unit));
    }
  } else {
    engine::Log::Error("Battle report " + report->BattleID + " has no units; its events are dropped");
  }

  TickEventArena arena;
  TickEventMerger merger;
  // The merger gets pointers to the units' own event lists, so every unit must be registered
  // before the events are read. The report shares ownership of the units and keeps the lists
  // alive.
  for (const auto& [id, unit] : report->AllUnits) merger.AddUnit(id, &unit->TickEvents);
  std::size_t skipped = 0;
  // Reading the events happens inside this expression and also fills in skipped. The later time
  // wins: with 40 in the report and 55 returned, 55 is stored and passed to Finish.
  report->LastReportTickTime =
      std::max(report->LastReportTickTime, merger.ReadReportEvents(reportToken, info, &skipped));
  merger.Finish(report->LastReportTickTime);
  if (skipped > 0) {
    engine::Log::Error("Battle report " + report->BattleID + ": skipped " + std::to_string(skipped) +
                       " effect or tick events that are not objects");
  }
  // Called last, when the tick events are finished, so the receiver gets a complete report.
  if (onReport) onReport(report);
  return report;
}

// Creates the report list on first use. The test is for equality, so with 3 expected the third
// call signals completion and a fourth would not.
void BattleParser::AddParsedReport(const std::shared_ptr<BattleReport>& report, BattleInfo& info,
                                   int expectedReportCount, const std::function<void()>& onAllReportsParsed) {
  if (!info.BattleReports) info.BattleReports.emplace();
  info.BattleReports->push_back(report);
  // Counted per message, so a round whose reports were not emptied before still
  // reports completion exactly once.
  if (++reportsParsedThisRound_ == expectedReportCount && onAllReportsParsed) onAllReportsParsed();
}

void BattleParser::GetBattleReportDebug(const engine::Json& reply, BattleInfo& info, const ReportAction& onReport) {
  engine::Json report = reply["data"]["report"];
  if (!report.NotNull() || !report.IsObject()) {
    Util::LogError("Battle Report is null or error");
    return;
  }
  // Leaves the round counter and info.BattleReports alone, and does not empty the board list
  // first: the report's units are added to those already there.
  ParseBattleReport(report, info, onReport);
}

IntermissionData BattleParser::ParseActionIntermission(const engine::Json& token) {
  return IntermissionData::IntermissionDataFromToken(token);
}

PostMatchData BattleParser::ParseActionPostMatch(const engine::Json& token) {
  return PostMatchData::PostMatchDataFromToken(token);
}

// Makes the next players, player, shop, board and bench sections count as changed, even if their
// text is the same as before. The round-end handler clears only the board's.
void BattleParser::ResetTokenCheckSums() {
  playersTokenCheckSum_.clear();
  playerTokenCheckSum_.clear();
  shopTokenCheckSum_.clear();
  boardTokenCheckSum_.clear();
  benchTokenCheckSum_.clear();
}

}  // namespace Skarnvald
