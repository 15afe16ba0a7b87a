/*
 * Replays a list of battle messages against one match state and reports the first inconsistency as
 * text, with an empty string meaning none. RunBattleParserInput splits the input and hands each
 * line to a BattleParserSession, whose Feed parses it, changes the BattleInfo according to its
 * action and then has CheckBattleInfo look it over. Both the BattleInfo and what the parser itself
 * remembers carry over between lines, so the order of the lines matters and a problem may stem
 * from an earlier one.
 */
#pragma once
// Feeds raw bytes to the battle parser the way the battle engine handles server
// messages (one message per line, one match state across the lines, no battlefield)
// and checks the match state afterwards. Shared by the libFuzzer target and the unit
// test that replays its corpus.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/battle_info.h"
#include "battle/battle_parser.h"
#include "battle/tick_event.h"
#include "battle/tick_event_merger.h"
#include "engine/core/event.h"
#include "engine/data/json.h"
#include "game/model/battle_player.h"
#include "game/model/battle_report.h"
#include "game/model/intermission_data.h"
#include "game/model/post_match_data.h"
#include "game/model/unit.h"
#include "game/model/unit_catalogue.h"

namespace Skarnvald::fuzzing {

// Empty when the state holds together; otherwise what is wrong. Right after a round
// message every unit of its reports is also on the board.
inline std::string CheckBattleInfo(const BattleInfo& info, bool afterRound = false) {
  using ET = TickEvent::EventType;
  // Containers that may be null are simply skipped when absent; a record that is present has to
  // agree with its key.
  if (info.Players) {
    for (const auto& [id, player] : *info.Players) {
      if (!player) return "null participant " + id;
      if (id.empty() || player->Stats.ID != id) return "participant key " + id + " != " + player->Stats.ID;
    }
  }
  for (const auto* list : {&info.UnitsOnBoard, &info.UnitsOnBench, &info.UnitsInShop}) {
    for (const auto& unit : *list) {
      if (!unit) return "null unit in a unit list";
    }
  }
  if (info.EffectTickEvents) {
    for (const auto& e : *info.EffectTickEvents) {
      if (!e || e->Type != ET::EFFECT || !e->EffectEvent()) return "bad effect event";
    }
  }
  if (info.SpellEffectInfoDic) {
    for (const auto& [id, spell] : *info.SpellEffectInfoDic) {
      if (!spell || spell->SpellID != id) return "spell record under the wrong id";
    }
  }
  // The shortest report has to be the same object as a list entry, not an equal copy. If the list
  // itself is null, nothing is found and that counts as a problem.
  if (info.ShortestBattleReport) {
    bool found = false;
    if (info.BattleReports) {
      for (const auto& r : *info.BattleReports) found = found || r == info.ShortestBattleReport;
    }
    if (!found) return "shortest report is not one of the reports";
  }
  if (!info.BattleReports) return {};
  // Sorted once, searched per report unit: a hash set would allocate a node per unit.
  std::vector<const Unit*> onBoard;
  // The sorted pointers serve the binary search below, which compares identity, so a report and
  // the board must share their Unit objects.
  if (afterRound) {
    onBoard.reserve(info.UnitsOnBoard.size());
    for (const auto& unit : info.UnitsOnBoard) onBoard.push_back(unit.get());
    std::sort(onBoard.begin(), onBoard.end());
  }
  for (const auto& report : *info.BattleReports) {
    if (!report) return "null report";
    // Declared per report, outside the unit loop, so the first unit sets the two pointers and the
    // others are compared with them.
    const TickEvent* roundStart = nullptr;
    const TickEvent* roundEnd = nullptr;
    for (const auto& [id, unit] : report->AllUnits) {
      if (!unit || unit->BattleID != id) return "report unit under the wrong id " + id;
      if (afterRound && !std::binary_search(onBoard.begin(), onBoard.end(), unit.get()))
        return "report unit " + id + " is not on the board";
      int starts = 0, ends = 0;
      const TickEvent* previous = nullptr;
      for (const auto& e : unit->TickEvents) {
        if (!e) return "null event of " + id;
        // Events run by time, and at equal times by the numeric order of their types; two events
        // equal in both may stand either way.
        if (previous && (previous->TickTimeInSeconds() > e->TickTimeInSeconds() ||
                         (previous->TickTimeInSeconds() == e->TickTimeInSeconds() && previous->Type > e->Type))) {
          return "events of " + id + " out of order";
        }
        previous = e.get();
        if (e->Type == ET::ROUND_START) {
          ++starts;
          if (roundStart && roundStart != e.get()) return "round start not shared";
          roundStart = e.get();
          if (e->TickTime != 0) return "round start not at 0";
        } else if (e->Type == ET::ROUND_END) {
          ++ends;
          if (roundEnd && roundEnd != e.get()) return "round end not shared";
          roundEnd = e.get();
          if (e->TickTime != report->LastReportTickTime) return "round end not at the last tick";
        } else if (e->UnitID != id) {
          // The shared start and end events are left out of this test, as one object cannot carry
          // the id of every unit.
          return "event of " + e->UnitID + " in the list of " + id;
        }
      }
      // A unit with no events at all also fails here, with 0 starts and 0 ends.
      if (starts != 1 || ends != 1) return "unit " + id + " is not framed once";
    }
  }
  return {};
}

class BattleParserSession {
 public:
  BattleParserSession() { parser_.OnEnable(roundEnd_); }

  // One server message, read as the battle engine reads it (the round ahead of the
  // main loop, then adopted); returns what is wrong afterwards (empty when nothing).
  std::string Feed(std::string_view text) {
    BattleParser::ReadMessage read = BattleParser::ReadServerMessage(text, UnitCatalogue::Current());
    const engine::Json token = read.token;
    // Text that gives no token leaves the state untouched, so there is nothing to check.
    if (token.IsMissing()) return {};
    // A message with data is read as a debug report into a cleared round, then still goes through
    // the action handling below.
    if (auto reply = token["data"]; reply.NotNull()) {
      info_->ResetForNewRound();
      parser_.GetBattleReportDebug(token, *info_, [](const std::shared_ptr<BattleReport>&) {});
    }
    using Action = BattleParser::MessageActionType;
    const Action action = BattleParser::ParseWSMessage(token);
    if (action == Action::NONE) return CheckBattleInfo(*info_);
    if (action == Action::ENTER) {
      info_ = std::make_unique<BattleInfo>();
      BattleParser::ParseActionEnter(token, *info_);
    }
    parser_.ParsePlayersData(token, *info_, [this] {
      (void)info_->GetPlayerSelf();
      (void)info_->CheckIfPlayerSelfHasLost();
      (void)info_->CheckIfPlayerPostRoundDataExists();
    });
    std::string problem;
    bool afterRound = false;
    switch (action) {
      case Action::BUY_ROUND:
      case Action::UPDATE_DATA:
      case Action::CATCH_UP_NEXT:
        parser_.ParseActionUpdateData(token, *info_, [](const BattleParser::UpdateData&) {});
        if (action == Action::CATCH_UP_NEXT) (void)IntermissionData::IntermissionDataFromToken(token);
        break;
      case Action::ROUND: {
        info_->ResetForNewRound();
        int expected = 0;
        // Only objects count as reports: [{}, 5, {}] gives 2, so the callback must come once,
        // while [5] or an empty list gives 0 and must bring no call.
        token["reports"].ForEachElement([&](const engine::Json& r) { expected += r.IsObject() ? 1 : 0; });
        int calls = 0;
        parser_.AdoptRound(read, *info_, [&] { ++calls; });
        if (calls != (expected > 0 ? 1 : 0)) problem = "all-reports-parsed called " + std::to_string(calls) + " times";
        afterRound = true;
        break;
      }
      case Action::START_ROUND:
        info_->CalculateLastGameTickTimeAndFindLongestReport();
        (void)info_->IsPlayerInShortestReport();
        break;
      case Action::END_ROUND:
        // The parser was given this event in the constructor and has to forget its board
        // fingerprint when it fires.
        roundEnd_.Invoke();
        if (!parser_.BoardTokenCheckSum().empty()) problem = "board fingerprint kept over a round end";
        break;
      case Action::CATCH_UP_INTERMISSION:
      case Action::CATCH_UP_PICK: (void)IntermissionData::IntermissionDataFromToken(token); break;
      case Action::STATUS:
      case Action::FINISH: (void)PostMatchData::PostMatchDataFromToken(token); break;
      default: break;
    }
    BattleParser::ParseCountdown(token, [](int) {});
    if (!problem.empty()) return problem;
    return CheckBattleInfo(*info_, afterRound);
  }

  const BattleInfo& Info() const { return *info_; }

 private:
  // Declared ahead of parser_, so it is built before OnEnable hooks the parser to it and is
  // destroyed after the parser.
  engine::Event<> roundEnd_;
  BattleParser parser_;
  std::unique_ptr<BattleInfo> info_ = std::make_unique<BattleInfo>();
};

// Every line of the input is one message. Empty when the state held together.
inline std::string RunBattleParserInput(std::string_view input) {
  BattleParserSession session;
  while (!input.empty()) {
    const std::size_t end = input.find('\n');
    // Without a newline, end is npos and substr takes all that is left. An input of a, two
    // newlines and b is fed as a, an empty line and b, while a final newline adds no line.
    const std::string_view line = input.substr(0, end);
    std::string problem = session.Feed(line);
    if (!problem.empty()) return problem;
    if (end == std::string_view::npos) break;
    input.remove_prefix(end + 1);
  }
  return {};
}

}  // namespace Skarnvald::fuzzing
