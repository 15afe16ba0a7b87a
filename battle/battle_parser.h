#pragma once
// Reads the server messages of the battle socket into the match state: the action,
// the participants, the shop, the own board and bench, and the round's battle
// reports with every unit's tick events. Sub-documents that arrive unchanged (same
// MD5 fingerprint of their JSON text) are not applied again. Main loop only.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/data/json.h"
#include "game/model/bench_data.h"
#include "game/model/shop_data.h"
#include "game/model/unit_catalogue.h"

namespace Skarnvald {

class BattleInfo;
class BattleReport;
class IntermissionData;
class PostMatchData;
class Unit;

class BattleParser {
 public:
  enum class MessageActionType {
    NONE = 0,
    ENTER = 1,
    START = 2,
    BUY_ROUND = 3,
    BUY_ROUND_END = 4,
    ROUND = 5,
    START_ROUND = 6,
    END_ROUND = 7,
    UPDATE_DATA = 8,
    CATCH_UP_INTERMISSION = 9,
    CATCH_UP_NEXT = 10,
    CATCH_UP_PICK = 11,
    CATCH_UP_END = 12,
    STATUS = 13,
    FINISH = 14,
  };

  // The result of one update parse; null records were absent or unchanged.
  struct UpdateData {
    std::shared_ptr<ShopData> shopData;
    std::shared_ptr<BenchData> benchData;
    bool boardUpdated = false;
  };

  using ReportAction = std::function<void(const std::shared_ptr<BattleReport>&)>;

  // A server message read as it arrives, before the main loop takes it: its document
  // (missing, with the reason, when the text is not JSON) and, for a "round" with
  // reports, the round read into a match state of its own.
  struct ReadMessage {
    engine::Json token;
    std::string error;
    std::shared_ptr<BattleInfo> round;
    int reportCount = 0;  // the round's present reports
  };

  BattleParser() = default;
  ~BattleParser();
  BattleParser(const BattleParser&) = delete;
  BattleParser& operator=(const BattleParser&) = delete;

  // Empties the board fingerprint at every round end, so the first board after a
  // round is always applied.
  void OnEnable(engine::Event<>& onStateRoundEnd);
  void OnDisable();

  // Exact, case-sensitive; NONE for anything else or a missing "action".
  static MessageActionType ParseWSMessage(const engine::Json& token);
  static std::string_view GetActionString(MessageActionType type);

  // Calls onPlayersChanged at most once, and only when "players" or "player" changed.
  void ParsePlayersData(const engine::Json& token, BattleInfo& info, const std::function<void()>& onPlayersChanged);
  static void ParseActionEnter(const engine::Json& token, BattleInfo& info);
  static void ParseCountdown(const engine::Json& token, const std::function<void(int)>& onCountdown);

  // Always calls onUpdate, also when nothing changed.
  void ParseActionUpdateData(const engine::Json& token, BattleInfo& info,
                             const std::function<void(const UpdateData&)>& onUpdate);
  std::shared_ptr<ShopData> ParseShopData(const engine::Json& token, BattleInfo& info);
  bool ParseOwnBoardData(const engine::Json& token, BattleInfo& info);
  std::shared_ptr<BenchData> ParseBenchData(const engine::Json& token, BattleInfo& info);
  // Null (and a logged error) for a "type" the unit catalogue does not know.
  static std::shared_ptr<Unit> ParseBenchUnit(const engine::Json& token);
  static std::string GetBoardUnitPlayerOwnerID(const Unit& unit, const BattleInfo& info);

  // Reads every present report of "reports" within this call and then calls
  // onAllReportsParsed once; without reports it is not called.
  void ParseActionRound(const engine::Json& token, BattleInfo& info, const std::function<void()>& onAllReportsParsed);
  // Reads the text and what of it needs no match state. Any thread; the unit catalogue
  // (handed over from the main loop, which owns the links) is the only shared thing it reads.
  static ReadMessage ReadServerMessage(std::string_view text, const UnitCatalogue* catalogue);
  // Takes a round ReadServerMessage read into `info`, just reset for the round: the same
  // state and the same one completion call as ParseActionRound of its document.
  void AdoptRound(ReadMessage& read, BattleInfo& info, const std::function<void()>& onAllReportsParsed);
  // Reads one report: its units, its effect events into the match state, and every
  // unit's merged, framed and sorted tick events; then hands it to onReport.
  std::shared_ptr<BattleReport> ParseBattleReport(const engine::Json& reportToken, BattleInfo& info,
                                                  const ReportAction& onReport);
  void AddParsedReport(const std::shared_ptr<BattleReport>& report, BattleInfo& info, int expectedReportCount,
                       const std::function<void()>& onAllReportsParsed);
  // The reply of a local fight: reads "data"."report" when present.
  void GetBattleReportDebug(const engine::Json& reply, BattleInfo& info, const ReportAction& onReport);

  static IntermissionData ParseActionIntermission(const engine::Json& token);
  static PostMatchData ParseActionPostMatch(const engine::Json& token);

  void ResetTokenCheckSums();

  const std::string& PlayersTokenCheckSum() const { return playersTokenCheckSum_; }
  const std::string& PlayerTokenCheckSum() const { return playerTokenCheckSum_; }
  const std::string& ShopTokenCheckSum() const { return shopTokenCheckSum_; }
  const std::string& BoardTokenCheckSum() const { return boardTokenCheckSum_; }
  const std::string& BenchTokenCheckSum() const { return benchTokenCheckSum_; }

 private:
  // Stores the sub-document's fingerprint and answers whether it differed.
  static bool Changed(const engine::Json& subDocument, std::string& checkSum);

  std::string playersTokenCheckSum_;
  std::string playerTokenCheckSum_;
  std::string shopTokenCheckSum_;
  std::string boardTokenCheckSum_;
  std::string benchTokenCheckSum_;

  int reportsParsedThisRound_ = 0;
  engine::Event<>* roundEndEvent_ = nullptr;
  engine::Subscription roundEndHandle_;
};

}  // namespace Skarnvald
