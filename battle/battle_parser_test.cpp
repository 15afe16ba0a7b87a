/*
 * Feeds JSON messages to the battle parser and checks what it leaves in the match state, what it
 * hands to callbacks and what it logs. Many tests send several messages through one parser,
 * because it remembers a fingerprint of each block it has applied and skips an unchanged repeat;
 * the order of messages within such a test therefore matters. The later tests read whole rounds
 * along two paths, directly and ahead of time on another thread, and require equal results from
 * both. Golden rounds are compared as text dumps.
 */
#include "battle/battle_parser.h"

#include <gtest/gtest.h>

#include <thread>

#include "battle/battle_info.h"
#include "battle/test_fixtures.h"
#include "battle/testdata/fake_battlefield.h"
#include "battle/testdata/parse_json.h"
#include "battle/testdata/round_dump.h"
#include "engine/testing/log_capture.h"
#include "game/model/battle_player.h"
#include "game/model/battle_report.h"
#include "game/model/unit.h"
#include "game/model/unit_catalogue.h"
#include "game/settings/config.h"
#include "online/army_manager.h"
#include "online/data_manager.h"

namespace Skarnvald {
namespace {

using Action = BattleParser::MessageActionType;
using testing::ScopedBattleLinks;

engine::Json J(std::string_view text) { return testing::ParseJson(text); }

// The parser and the match state are members, so fingerprints and units carry over from one
// message to the next inside a test, while the next test starts with fresh ones.
class BattleParserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    User user;
    user.ID = "me";
    // The own player is recognised by this id: look-ups of the own player and the owner given to
    // parsed units both expect "me".
    DataManager::User(user);
    Config::Debug = true;  // the parser's own errors go through the debug log
  }
  void TearDown() override {
    Config::Debug = false;
    DataManager::Reset();
  }

  // Expects the callback exactly once and before the parse call returns, even when nothing in the
  // message was new. A skipped block shows up as a null pointer or a false flag in the result, not
  // as a missing call.
  BattleParser::UpdateData Update(const std::string& text) {
    BattleParser::UpdateData result;
    int calls = 0;
    parser.ParseActionUpdateData(J(text), info, [&](const BattleParser::UpdateData& d) {
      result = d;
      ++calls;
    });
    EXPECT_EQ(calls, 1);
    return result;
  }
  // Returns how often the change callback fired, so 0 means that both player blocks were absent,
  // null or already applied.
  int PlayersChangedCalls(const std::string& text) {
    int calls = 0;
    parser.ParsePlayersData(J(text), info, [&] { ++calls; });
    return calls;
  }

  BattleParser parser;
  BattleInfo info;
};

// The match is case-sensitive and needs a string under "action". A null, a number, another key or
// a top-level array all give NONE instead of an error.
TEST_F(BattleParserTest, ActionsMatchExactly) {
  struct Case {
    const char* message;
    Action action;
  } cases[] = {
      {R"({"action":"enter"})", Action::ENTER},
      {R"({"action":"Enter"})", Action::NONE},
      {R"({"action":"start"})", Action::START},
      {R"({"action":"buyround"})", Action::BUY_ROUND},
      {R"({"action":"buyroundend"})", Action::BUY_ROUND_END},
      {R"({"action":"round"})", Action::ROUND},
      {R"({"action":"startround"})", Action::START_ROUND},
      {R"({"action":"endround"})", Action::END_ROUND},
      {R"({"action":"update-data"})", Action::UPDATE_DATA},
      {R"({"action":"catchup-intermission"})", Action::CATCH_UP_INTERMISSION},
      {R"({"action":"catchup-next"})", Action::CATCH_UP_NEXT},
      {R"({"action":"catchup-pick"})", Action::CATCH_UP_PICK},
      {R"({"action":"catchup-end"})", Action::CATCH_UP_END},
      {R"({"action":"status"})", Action::STATUS},
      {R"({"action":"finish"})", Action::FINISH},
      {R"({"action":null})", Action::NONE},
      {R"({"action":5})", Action::NONE},
      {R"({"cmd":"enter"})", Action::NONE},
      {R"(["enter"])", Action::NONE},
  };
  for (const auto& c : cases) EXPECT_EQ(BattleParser::ParseWSMessage(J(c.message)), c.action) << c.message;
  EXPECT_EQ(BattleParser::GetActionString(Action::UPDATE_DATA), "update-data");
}

TEST_F(BattleParserTest, PlayersChangedFiresAtMostOncePerMessage) {
  // Kept as one string so that the players block is identical in the first three messages and only
  // the own "player" block varies.
  const std::string players = R"("players":[{"id":"me","health":40},{"id":"p2","health":30}])";
  EXPECT_EQ(PlayersChangedCalls("{" + players + R"(,"player":{"id":"me","health":40}})"), 1);
  ASSERT_EQ(info.Players->size(), 2u);
  // Same players, changed player: once.
  EXPECT_EQ(PlayersChangedCalls("{" + players + R"(,"player":{"id":"me","health":35}})"), 1);
  // The repeated players block still says 40 for this player. Seeing 35 proves that the own block
  // was applied and the stale list did not overwrite it.
  EXPECT_EQ(info.GetPlayerSelf()->Stats.Health, 35);
  // Nothing changed: never.
  EXPECT_EQ(PlayersChangedCalls("{" + players + R"(,"player":{"id":"me","health":35}})"), 0);
  // The list with its 40 is skipped as unchanged here too, so the value from the previous message
  // must survive.
  EXPECT_EQ(info.GetPlayerSelf()->Stats.Health, 35);
  // Only the players block changed: once, and it is applied.
  EXPECT_EQ(PlayersChangedCalls(R"({"players":[{"id":"me","health":20},{"id":"p2","health":30}]})"), 1);
  EXPECT_EQ(info.GetPlayerSelf()->Stats.Health, 20);
  // Null blocks count as absent: they neither fire the callback nor count as a change.
  EXPECT_EQ(PlayersChangedCalls(R"({"players":null,"player":null})"), 0);
}

// Iteration order is part of the contract. A sorted container would give abe, me, zed here and
// fail the first comparison.
TEST_F(BattleParserTest, PlayersIterateInFirstSeenOrder) {
  auto ids = [&] {
    std::vector<std::string> out;
    for (const auto& [id, player] : *info.Players) out.push_back(id);
    return out;
  };
  // Ids that sort otherwise than they arrive.
  EXPECT_EQ(PlayersChangedCalls(R"({"players":[{"id":"zed","health":40},{"id":"me","health":30},{"id":"abe"}]})"), 1);
  EXPECT_EQ(ids(), (std::vector<std::string>{"zed", "me", "abe"}));
  // A later block reorders and adds: the known keep their places, the new one goes last.
  EXPECT_EQ(PlayersChangedCalls(R"({"players":[{"id":"abe","health":5},{"id":"bob"},{"id":"zed","health":1}]})"), 1);
  EXPECT_EQ(ids(), (std::vector<std::string>{"zed", "me", "abe", "bob"}));
  EXPECT_EQ(info.GetPlayerFromID("abe")->Stats.Health, 5);
  // The own "player" block with an unseen id appends it too.
  EXPECT_EQ(PlayersChangedCalls(R"({"player":{"id":"amy","health":9}})"), 1);
  EXPECT_EQ(ids(), (std::vector<std::string>{"zed", "me", "abe", "bob", "amy"}));
  // The look-up by id must return the very object met in the iteration, not a copy that could go
  // out of date.
  for (const auto& [id, player] : *info.Players) EXPECT_EQ(info.GetPlayerFromID(id), player);
}

// Only p2 is kept from the four entries; those without an id and the null are dropped, yet the
// message still counts as a change. With no entry for "me", the own-player queries must answer
// with null, false or empty.
TEST_F(BattleParserTest, PlayersBlockWithoutTheOwnPlayerLeavesLookUpsEmpty) {
  EXPECT_EQ(PlayersChangedCalls(R"({"players":[{"id":"p2","health":0},{"name":"no id"},null,{}]})"), 1);
  ASSERT_TRUE(info.Players.has_value());
  EXPECT_EQ(info.Players->size(), 1u);
  EXPECT_EQ(info.GetPlayerSelf(), nullptr);
  EXPECT_FALSE(info.CheckIfPlayerSelfHasLost());
  EXPECT_FALSE(info.CheckIfPlayerPostRoundDataExists());
  EXPECT_TRUE(info.GetUnitsOfPlayerSelf().empty());
}

// Walks the shop fingerprint through three messages: a new shop, the same text again, and a
// different one that has no units.
TEST_F(BattleParserTest, RepeatedShopIsSkippedAndAChangedOneApplied) {
  const std::string shop = R"({"action":"update-data","shopData":{"units":[{"id":"s1","level":1},null,{"id":"s2"}],
      "isLocked":true,"rerollCost":2,"freeUnits":1}})";
  auto first = Update(shop);
  ASSERT_NE(first.shopData, nullptr);
  EXPECT_TRUE(first.shopData->HasUnits);
  // Three entries become two units, because the null one is dropped without leaving a gap.
  ASSERT_EQ(first.shopData->Units.size(), 2u);
  EXPECT_EQ(first.shopData->Units[0]->CurrentPlayState, Unit::Location::SHOP);
  EXPECT_TRUE(first.shopData->IsLocked);
  EXPECT_EQ(first.shopData->RerollCost, 2);
  EXPECT_EQ(first.shopData->FreeUnits, 1);
  // The match state and the update must list the same offer, so a listener can work from either.
  EXPECT_EQ(info.UnitsInShop, first.shopData->Units);
  // Blocks missing from the message stay null or false, which tells the receiver to leave the
  // bench and board alone.
  EXPECT_EQ(first.benchData, nullptr);
  EXPECT_FALSE(first.boardUpdated);

  // The same text gives the same fingerprint, so the shop is not handed out a second time.
  EXPECT_EQ(Update(shop).shopData, nullptr);

  // A changed shop without "units" keeps the match state's offer.
  auto changed = Update(R"({"shopData":{"isLocked":false,"rerollCost":3}})");
  ASSERT_NE(changed.shopData, nullptr);
  // HasUnits separates an offer that was not sent from one that was sent empty; without it a
  // receiver could clear the shop on a mere price change.
  EXPECT_FALSE(changed.shopData->HasUnits);
  EXPECT_EQ(changed.shopData->RerollCost, 3);
  EXPECT_EQ(info.UnitsInShop.size(), 2u);
}

// Checks two rules: a unit already in the match state keeps its object when the board names its
// id, and the end of a round makes the parser accept an identical board again.
TEST_F(BattleParserTest, BoardKeepsKnownUnitObjectsAndIsReappliedAfterRoundEnd) {
  engine::Event<> roundEnd;
  parser.OnEnable(roundEnd);
  auto known = std::make_shared<Unit>();
  known->BattleID = "k1";
  known->CurrentPlayState = Unit::Location::BENCH;
  // The unit starts on the bench, so the board parser has to find it there by its id.
  info.UnitsOnBench = {known};
  const std::string board = R"({"board":{"units":[{"id":"k1","x":2,"y":1,"isUpgrade":true},{"id":"n1","x":0,"y":4}]}})";
  EXPECT_TRUE(Update(board).boardUpdated);
  ASSERT_EQ(info.UnitsOnBoard.size(), 2u);
  // Pointer identity matters, since anyone holding the old pointer must see the unit move. Only
  // n1, which is unknown, gets a new object.
  EXPECT_EQ(info.UnitsOnBoard[0], known);
  EXPECT_EQ(known->CurrentPlayState, Unit::Location::BOARD);
  EXPECT_EQ(known->BoardPosition, engine::Vector2(2, 1));
  EXPECT_TRUE(known->IsUpgrade);
  EXPECT_EQ(known->PlayerOwnerID, "me");
  EXPECT_EQ(info.UnitsOnBoard[1]->PlayerOwnerID, "me");

  EXPECT_FALSE(Update(board).boardUpdated);
  // The event clears the board fingerprint. Without that, a next round starting with the same
  // board would be skipped as a repeat.
  roundEnd.Invoke();
  EXPECT_TRUE(parser.BoardTokenCheckSum().empty());
  EXPECT_TRUE(Update(board).boardUpdated);
  // A board without "units" is not a board update and keeps its fingerprint.
  EXPECT_FALSE(Update(R"({"board":{}})").boardUpdated);
  EXPECT_FALSE(parser.BoardTokenCheckSum().empty());

  // After OnDisable the parser no longer listens, so the second event must leave the fingerprint
  // in place.
  parser.OnDisable();
  roundEnd.Invoke();
  EXPECT_FALSE(parser.BoardTokenCheckSum().empty());
}

// With the tutorial link set, the row picks the owner in place of the signed-in user. Row 2 goes
// to "1" while rows 3 and 5 go to "2", so the border lies between rows 2 and 3.
TEST_F(BattleParserTest, TutorialBoardRowsDecideTheOwner) {
  ScopedBattleLinks links(nullptr, /*local=*/true, /*tutorial=*/true, "1");
  EXPECT_TRUE(Update(R"({"board":{"units":[{"id":"a","x":1,"y":3},{"id":"b","x":1,"y":2},{"id":"c","x":0,"y":5}]}})")
                  .boardUpdated);
  ASSERT_EQ(info.UnitsOnBoard.size(), 3u);
  EXPECT_EQ(info.UnitsOnBoard[0]->PlayerOwnerID, "2");
  EXPECT_EQ(info.UnitsOnBoard[1]->PlayerOwnerID, "1");
  EXPECT_EQ(info.UnitsOnBoard[2]->PlayerOwnerID, "2");
}

// Unlike the board, the bench builds new unit objects even for a known id, while the object
// already in the match state is updated to follow the move.
TEST_F(BattleParserTest, BenchHoldsFreshUnitsAndSkipsUnknownTypes) {
  ArmyManager army;
  ASSERT_TRUE(army.ReadCatalogue(testing::LoadFixture("get_units.json")));
  // The parser gets no catalogue as an argument here, so this makes sure the local manager is the
  // one found through Instance().
  ASSERT_EQ(ArmyManager::Instance(), &army);
  auto onBoard = std::make_shared<Unit>();
  onBoard->BattleID = "b1";
  onBoard->CurrentPlayState = Unit::Location::BOARD;
  info.UnitsOnBoard = {onBoard};
  // Must exist before the update, since the message about the unknown type is expected among the
  // lines captured from here on.
  engine::LogCapture log;
  auto result = Update(R"({"bench":{"units":[{"type":9,"id":"b1","level":2,"x":4,"isUpgrade":true},
      {"type":12345,"id":"b2","x":1},{"id":"b3","x":2},7,null]}})");
  ASSERT_NE(result.benchData, nullptr);
  // Of five entries two survive. Type 12345 is not in the catalogue and is dropped with a log
  // line, 7 and null are not objects, and b3 stays because a missing type is accepted.
  ASSERT_EQ(result.benchData->Units.size(), 2u);
  const auto& fresh = result.benchData->Units[0];
  // Same id, different object: the bench entry must not be the board unit itself.
  EXPECT_NE(fresh, onBoard);
  EXPECT_EQ(fresh->BattleID, "b1");
  EXPECT_EQ(fresh->TypeID, 9);
  EXPECT_EQ(fresh->Level(), 2);
  EXPECT_EQ(fresh->BenchPosition, 4);
  EXPECT_TRUE(fresh->IsUpgrade);
  EXPECT_EQ(fresh->PlayerOwnerID, "me");
  EXPECT_EQ(fresh->CurrentPlayState, Unit::Location::BENCH);
  EXPECT_EQ(result.benchData->Units[1]->BattleID, "b3");
  // The known board unit moved to the bench.
  EXPECT_EQ(onBoard->CurrentPlayState, Unit::Location::BENCH);
  EXPECT_EQ(onBoard->BenchPosition, 4);
  EXPECT_EQ(info.UnitsOnBench, result.benchData->Units);
  EXPECT_TRUE(log.Contains("12345"));
  // The dropped entries do not stop the block from being remembered, so the same text is skipped
  // the second time.
  EXPECT_EQ(Update(R"({"bench":{"units":[{"type":9,"id":"b1","level":2,"x":4,"isUpgrade":true},
      {"type":12345,"id":"b2","x":1},{"id":"b3","x":2},7,null]}})")
                .benchData,
            nullptr);
}

// One message carries all five blocks and goes through both parse calls. After the reset the
// identical text must be applied in full, as if it had never been seen.
TEST_F(BattleParserTest, ResetTokenCheckSumsAppliesEverythingAgain) {
  const std::string message = R"({"players":[{"id":"me"}],"player":{"id":"me"},"shopData":{"units":[]},
      "board":{"units":[]},"bench":{"units":[]}})";
  EXPECT_EQ(PlayersChangedCalls(message), 1);
  Update(message);
  EXPECT_FALSE(parser.PlayersTokenCheckSum().empty());
  EXPECT_FALSE(parser.PlayerTokenCheckSum().empty());
  EXPECT_EQ(parser.ShopTokenCheckSum().size(), 47u);
  parser.ResetTokenCheckSums();
  // The loop takes the addresses of what the getters return, so they must return references to the
  // stored strings and not temporaries.
  for (const std::string* sum :
       {&parser.PlayersTokenCheckSum(), &parser.PlayerTokenCheckSum(), &parser.ShopTokenCheckSum(),
        &parser.BoardTokenCheckSum(), &parser.BenchTokenCheckSum()}) {
    EXPECT_TRUE(sum->empty());
  }
  EXPECT_EQ(PlayersChangedCalls(message), 1);
  auto again = Update(message);
  EXPECT_NE(again.shopData, nullptr);
  EXPECT_NE(again.benchData, nullptr);
  EXPECT_TRUE(again.boardUpdated);
}

TEST_F(BattleParserTest, EnterAndCountdown) {
  BattleParser::ParseActionEnter(J(R"({"action":"enter","gameId":"g-17","realm":{"id":"ostrel"}})"), info);
  EXPECT_EQ(info.GameID, "g-17");
  ASSERT_TRUE(info.Realm.has_value());
  // The value -1 marks that the callback has not run, which separates a null countdown from a
  // countdown of 0.
  int ms = -1;
  BattleParser::ParseCountdown(J(R"({"countdown":30000})"), [&](int v) { ms = v; });
  EXPECT_EQ(ms, 30000);
  ms = -1;
  BattleParser::ParseCountdown(J(R"({"countdown":null})"), [&](int v) { ms = v; });
  EXPECT_EQ(ms, -1);
}

// Completion is counted over the usable reports of the current message. Waiting for four entries
// would never finish here, as the null and the 42 produce no report.
TEST_F(BattleParserTest, AllReportsParsedFiresOnceAfterTheLastPresentReport) {
  info.ResetForNewRound();
  int calls = 0;
  std::size_t reportsAtCall = 0;
  parser.ParseActionRound(J(R"({"action":"round","reports":[
      {"id":"r1","units":[{"id":"a"}]}, null, {"id":"r2","units":[{"id":"b"}]}, 42]})"),
                          info, [&] {
                            ++calls;
                            reportsAtCall = info.BattleReports->size();
                          });
  EXPECT_EQ(calls, 1);
  // Both reports must already be stored when the callback runs, because a listener may start using
  // them at once.
  EXPECT_EQ(reportsAtCall, 2u);
  EXPECT_EQ(info.UnitsOnBoard.size(), 2u);
  // Reports left from an earlier message do not change the count.
  parser.ParseActionRound(J(R"({"reports":[{"id":"r3"}]})"), info, [&] { ++calls; });
  EXPECT_EQ(calls, 2);
  // No usable report means no completion call, whether the list holds only null or is missing.
  parser.ParseActionRound(J(R"({"reports":[null]})"), info, [&] { ++calls; });
  parser.ParseActionRound(J(R"({"action":"round"})"), info, [&] { ++calls; });
  EXPECT_EQ(calls, 2);
}

// The first entry with an id wins: health stays 10, the 99 is ignored, and the duplicate adds no
// second unit to the report or the board.
TEST_F(BattleParserTest, DuplicateReportUnitIsKeptOnce) {
  info.ResetForNewRound();
  engine::LogCapture log;
  std::shared_ptr<BattleReport> report;
  parser.ParseBattleReport(J(R"({"id":"r","units":[{"id":"a","health":10},{"id":"a","health":99},{"id":"b"}],
      "ticks":[{"t":100,"e":[{"uid":"a","type":"stun"}]}]})"),
                           info, [&](const std::shared_ptr<BattleReport>& r) { report = r; });
  ASSERT_NE(report, nullptr);
  EXPECT_TRUE(log.Contains("Dublicate ID in round data: a"));
  ASSERT_EQ(report->AllUnits.size(), 2u);
  EXPECT_EQ(report->AllUnits.Find("a")->HealthCurrent, 10);
  ASSERT_EQ(info.UnitsOnBoard.size(), 2u);
  // The report and the board share one unit object, so changes made through one are seen through
  // the other.
  EXPECT_EQ(info.UnitsOnBoard[0], report->AllUnits.Find("a"));
  EXPECT_EQ(info.UnitsOnBoard[1]->BattleID, "b");
  EXPECT_EQ(report->LastReportTickTime, 100);
  // Only the stun is listed for this unit; the other two events are added by the parser itself.
  EXPECT_EQ(report->AllUnits.Find("a")->TickEvents.size(), 3u);
}

// Broken parts must not cost the whole report. The first report has no units but still reaches the
// callback with its tick time of 500, and the second mixes good entries with numbers, strings and
// arrays.
TEST_F(BattleParserTest, MalformedReportPartsAreSkippedAndTheRestRead) {
  info.ResetForNewRound();
  engine::LogCapture log;
  std::vector<std::shared_ptr<BattleReport>> reports;
  auto keep = [&](const std::shared_ptr<BattleReport>& r) { reports.push_back(r); };
  parser.ParseBattleReport(J(R"({"id":"nounits","effects":[{"effect":"heal"}],
      "ticks":[{"t":500,"e":[{"uid":"x","type":"move"}]}]})"),
                           info, keep);
  parser.ParseBattleReport(J(R"({"id":"bad","units":[{"id":"u"}],"effects":[1,"two",{"effect":"stun","uid":"u"}],
      "ticks":[{"t":50,"e":[3,{"uid":"u","type":"mana","amount":5},[]]},{"t":70,"e":{"uid":"u"}},"junk"]})"),
                           info, keep);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_TRUE(reports[0]->AllUnits.empty());
  EXPECT_EQ(reports[0]->LastReportTickTime, 500);
  EXPECT_TRUE(log.Contains("nounits"));
  const auto& events = reports[1]->AllUnits.Find("u")->TickEvents;
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0]->Type, TickEvent::EventType::ROUND_START);
  EXPECT_EQ(events[1]->Type, TickEvent::EventType::MANA);
  // The list opens with ROUND_START and ends with an entry at the last tick time. Tick 70 counts
  // for that although its "e" is an object and not an array.
  EXPECT_EQ(events[2]->TickTime, 70);
  EXPECT_TRUE(log.Contains("skipped 4"));
  // Effects gather in the match state across reports: the heal of the first, which names no unit,
  // and the stun of the second.
  ASSERT_EQ(info.EffectTickEvents->size(), 2u);
}

// The local reply wraps its report in data.report. An error reply or a null report is logged and
// must not call the callback, so a caller cannot take the call as a sign that a reply has arrived.
TEST_F(BattleParserTest, LocalFightReply) {
  info.ResetForNewRound();
  engine::LogCapture log;
  int calls = 0;
  auto count = [&](const std::shared_ptr<BattleReport>&) { ++calls; };
  parser.GetBattleReportDebug(J(R"({"error":"nope"})"), info, count);
  parser.GetBattleReportDebug(J(R"({"data":{"report":null}})"), info, count);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(log.Contains("Battle Report is null or error"));
  parser.GetBattleReportDebug(J(R"({"data":{"report":{"id":"local","units":[{"id":"u"}]}}})"), info, count);
  EXPECT_EQ(calls, 1);
}

// Turns a round into text for comparison. The word "board" and the unit ids in board order follow
// the usual dump, so a difference in order shows up as well.
std::string DumpInfoRound(const BattleInfo& round) {
  std::vector<DumpedReport> dumped;
  if (round.BattleReports) {
    for (const auto& report : *round.BattleReports) {
      DumpedReport d{report->BattleID, report->LastReportTickTime, {}};
      for (const auto& [id, unit] : report->AllUnits) {
        // The pointer aims at the unit's event list but shares ownership of the unit, so the list
        // stays valid as long as the dump entry lives.
        d.units.emplace_back(id, std::shared_ptr<TickEventList>(unit, &unit->TickEvents));
      }
      dumped.push_back(std::move(d));
    }
  }
  std::string out = DumpRound(dumped, round) + "board";
  for (const auto& unit : round.UnitsOnBoard) out += " " + unit->BattleID;
  return out;
}

// A round read on another thread as it arrives and then adopted gives the golden dump,
// also into a match state that held an earlier round.
TEST_F(BattleParserTest, GoldenRoundsReadOnAnotherThreadAndAdopted) {
  BattleInfo state;
  state.ResetForNewRound();
  // Leaves an earlier round in the state, so that remains of it would show up in the comparison
  // with a clean one.
  parser.ParseActionRound(J(ListGoldenRounds().back().message), state, [] {});
  for (const auto& golden : ListGoldenRounds()) {
    SCOPED_TRACE(golden.name);
    BattleParser::ReadMessage read;
    // The catalogue is captured while the lambda is built, on this thread. The reader thread then
    // works on that value and does not look up the current catalogue itself.
    std::thread reader([&, catalogue = UnitCatalogue::Current()] {
      read = BattleParser::ReadServerMessage(golden.message, catalogue);
    });
    // The join has to come before any use of the result, which the other thread writes without a
    // lock.
    reader.join();
    ASSERT_NE(read.round, nullptr);
    state.ResetForNewRound();
    int calls = 0;
    parser.AdoptRound(read, state, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    // Adopting takes the round out of the message, so one read can be adopted only once.
    EXPECT_EQ(read.round, nullptr);
    BattleInfo direct;
    direct.ResetForNewRound();
    // A fresh parser and a fresh state give an independent reference. The null callback also shows
    // that the completion call is optional.
    BattleParser().ParseActionRound(J(golden.message), direct, nullptr);
    EXPECT_EQ(DumpInfoRound(state), DumpInfoRound(direct));
    std::string dump = DumpInfoRound(state);
    // Golden files hold no board part, so the dump is cut at the last "board" before the check.
    CheckGolden(golden, dump.substr(0, dump.rfind("board")));
  }
}

// Messages at the edges: the read-ahead path leaves the same match state, the same
// completion calls and the same log lines as reading the document on the main loop.
TEST_F(BattleParserTest, ReadAheadMatchesTheMainLoopReadAtTheEdges) {
  // The cases cover missing, null, empty and wrongly typed reports, a duplicate and an unknown
  // type, an event for a unit that was not listed, reports under another action, and JSON that
  // breaks off before its closing brackets.
  const char* cases[] = {
      R"({"action":"round"})",
      R"({"action":"round","reports":null})",
      R"({"action":"round","reports":[]})",
      R"({"action":"round","reports":[null,null]})",
      R"({"action":"round","reports":{"id":"f"}})",
      R"({"action":"round","reports":[3,{"id":"f","units":[{"id":"a"},{"id":"a"},{"id":"b","type":999}]}]})",
      R"({"action":"round","reports":[{"id":"f","units":[{"id":"a"}],"ticks":[{"t":10,"e":[{"uid":"a","type":"ultimate_start","spellId":4},{"uid":"b","type":"hit","spellId":4}]}],"effects":[{"effect":"heal","uid":"a"}]}]})",
      R"({"action":"update-data","reports":[{"id":"f","units":[{"id":"a"}]}]})",
      R"({"action":"round","reports":[{"id":"f","units":[{"id":"a"}]})",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    std::string direct, ahead;
    int directCalls = 0, aheadCalls = 0;
    std::vector<std::pair<engine::LogLevel, std::string>> directLog, aheadLog;
    {
      // Each path has its own scope, so its log capture ends before the other begins and the two
      // sets of lines stay apart.
      engine::LogCapture log;
      BattleInfo round;
      round.ResetForNewRound();
      std::string error;
      engine::Json token = engine::Json::Parse(text, &error);
      if (!token.IsMissing()) BattleParser().ParseActionRound(token, round, [&] { ++directCalls; });
      // The parse error joins the dump, so for the broken document both paths must also give the
      // same error text.
      direct = DumpInfoRound(round) + error;
      directLog = log.lines();
    }
    {
      engine::LogCapture log;
      BattleInfo round;
      round.ResetForNewRound();
      BattleParser::ReadMessage read = BattleParser::ReadServerMessage(text, UnitCatalogue::Current());
      // A document that could not be parsed has a missing token and is not adopted, just as the
      // direct path skips it above.
      if (!read.token.IsMissing()) BattleParser().AdoptRound(read, round, [&] { ++aheadCalls; });
      ahead = DumpInfoRound(round) + read.error;
      aheadLog = log.lines();
    }
    EXPECT_EQ(ahead, direct);
    EXPECT_EQ(aheadCalls, directCalls);
    // Levels, texts and order must all agree, so messages raised while reading ahead may not be
    // lost or reordered.
    EXPECT_EQ(aheadLog, directLog);
  }
}

// The same golden rounds as the merger's test, read the way the engine reads them.
TEST_F(BattleParserTest, GoldenRounds) {
  for (const auto& golden : ListGoldenRounds()) {
    SCOPED_TRACE(golden.name);
    BattleInfo round;
    round.ResetForNewRound();
    int calls = 0;
    parser.ParseActionRound(J(golden.message), round, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    std::vector<DumpedReport> dumped;
    for (const auto& report : *round.BattleReports) {
      DumpedReport d{report->BattleID, report->LastReportTickTime, {}};
      for (const auto& [id, unit] : report->AllUnits) {
        // Shares ownership of the unit while pointing at its event list, as in DumpInfoRound.
        d.units.emplace_back(id, std::shared_ptr<TickEventList>(unit, &unit->TickEvents));
      }
      dumped.push_back(std::move(d));
    }
    CheckGolden(golden, DumpRound(dumped, round));
  }
}

}  // namespace
}  // namespace Skarnvald
