// Local fights against the REST test server on the client's battle scene with the real
// battlefield: the request the server records, the reply's playback, the round end and
// the failures.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/battle_engine.h"
#include "battle/testdata/local_battle_fixture.h"
#include "battlefield/battlefield_cast.h"
#include "battlefield/battlefield_controller.h"
#include "battlefield/board_unit.h"
#include "game/model/battle_report.h"
#include "online/login_manager.h"
#include "online/testdata/online_net_env.h"

namespace Skarnvald {
namespace {

using State = BattleEngine::State;
using UT = Unit::UnitType;

// One fight of 12500 ms between players "1" and "2". The unit ids have to be 1001 and 1002,
// because those are the ids the engine hands to the first two units a test adds, and the playback
// finds its fighters by id.
constexpr const char* kReport = R"({"data":{"report":{"id":"r-1","time":12500,"players":["1","2"],)"
                                R"("units":[{"id":"1001","pid":"1","x":1,"y":1,"type":9,"level":1},)"
                                R"({"id":"1002","pid":"2","x":1,"y":4,"type":42,"level":1}],)"
                                R"("ticks":[{"t":12500,"e":[{"uid":"1001","type":"move","tile":{"x":1,"y":2}}]}]}}})";

// Builds one server rule as JSON text. The answer is pasted in unquoted, so it must itself be
// valid JSON. A delay keeps the request running long enough for a test to act before the reply
// comes.
std::string Rule(const std::string& path, const std::string& answer, int status = 200, int delayMs = 0) {
  return R"({"method":"POST","path":"/api/)" + path + R"(","status":)" + std::to_string(status) + R"(,"delay_ms":)" +
         std::to_string(delayMs) + R"(,"json":)" + answer + "}";
}

class LocalFightNetTest : public testing_env::OnlineNetTest {
 protected:
  void SetUp() override {
    OnlineNetTest::SetUp();
    // The environment works on the harness of the base fixture, so it is built after the base
    // SetUp and released before the base TearDown.
    env = std::make_unique<testing::LocalBattleEnv>(harness, testing::LocalBattleEnv::Scene::CLIENT);
  }
  void TearDown() override {
    env.reset();
    OnlineNetTest::TearDown();
  }
  // A tutorial buy round with one unit on each side of the board.
  void StartWithTwoTeams() {
    ASSERT_TRUE(env->Start(true, [&](const std::function<bool()>& done) { return RunUntil(done); }));
    env->engine->LocalAddUnitToBoard(UT::MIRETHANE, {1, 1});
    env->engine->LocalAddUnitToBoard(UT::WITCH_SIDHRA, {1, 4});  // the opponent's side
    // Both additions travel as queued messages. A fight asked for before they are read could go
    // out without these units, so the helper waits for an empty queue.
    ASSERT_TRUE(RunUntil([&] { return env->engine->QueuedMessageCount() == 0; }));
  }
  State CurrentState() const { return env->engine->CurrentState(); }

  std::unique_ptr<testing::LocalBattleEnv> env;
};

TEST_F(LocalFightNetTest, ATutorialFightIsAskedPlayedOnceAndEndsWithTheRound) {
  // The 200 ms delay makes sure the first request is still open when the second LocalPlayBattle
  // call arrives.
  Serve(Rule("tutorial/run-battle", kReport, 200, 200));
  LoginManager::Instance().IsConnected(true);
  StartWithTwoTeams();

  env->engine->LocalPlayBattle();
  env->engine->LocalPlayBattle();  // while the first runs: ignored
  ASSERT_TRUE(RunUntil([&] { return CurrentState() == State::PLAYBACK; }));
  auto requests = RequestsTo("/api/tutorial/run-battle");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].Form("units1"),
            R"([{"id":"1001","x":1,"y":1,"type":9,"level":1,"isUpgrade":false,"willUpgrade":false}])");
  // Rows 3-5 are the opponent's, sent as the opponent sees them.
  EXPECT_EQ(requests[0].Form("units2"),
            R"([{"id":"1002","x":4,"y":1,"type":42,"level":1,"isUpgrade":false,"willUpgrade":false}])");
  EXPECT_EQ(requests[0].Form("user1_id"), "1");
  EXPECT_EQ(requests[0].Form("user2_id"), "2");

  EXPECT_EQ(env->Count("State_Playback"), 1);
  EXPECT_EQ(env->Count("LocalBattleBegin"), 1);
  EXPECT_TRUE(env->engine->PlaybackIsRunning());
  ASSERT_TRUE(env->Info().BattleReports.has_value());
  ASSERT_EQ(env->Info().BattleReports->size(), 1u);
  EXPECT_EQ(env->Info().BattleReports->front()->TimeDuration, 12500);
  const std::string& gameID = env->Info().GameID;
  // " Battle Debug" is 13 characters long, counting the leading space, so this compares the tail
  // of the id. An id shorter than that would make substr throw.
  EXPECT_EQ(gameID.substr(gameID.size() - 13), " Battle Debug");
  // Both fighters stand on the real battlefield's boards for the playback.
  BattlefieldController* battlefield = AsBattlefieldController(env->engine->BattlefieldController());
  ASSERT_NE(battlefield, nullptr);
  for (const char* id : {"1001", "1002"}) {
    SCOPED_TRACE(id);
    auto it = battlefield->AllBoardUnitsByID().find(id);
    ASSERT_NE(it, battlefield->AllBoardUnitsByID().end());
    EXPECT_TRUE(it->second->node()->activeInHierarchy());
  }

  // Nothing in the test ends the fight: the round-end timer started with the reply has to run out
  // by itself. The counts below then show that the end reset the round once and started neither a
  // second playback nor a second request.
  ASSERT_TRUE(RunUntil([&] { return env->Count("LocalBattleEnd") == 1; }));
  EXPECT_EQ(env->Count("LocalBattleReset"), 1);
  EXPECT_EQ(CurrentState(), State::BUY_ROUND);
  EXPECT_EQ(env->Count("State_Playback"), 1);
  EXPECT_EQ(RequestsTo("/api/tutorial/run-battle").size(), 1u);
}

// The login flag is left unset here, and that alone moves the request from the tutorial path to
// the matchup path.
TEST_F(LocalFightNetTest, WithoutAConnectedUserTheMatchupTestIsAsked) {
  Serve(Rule("test/run-matchup", kReport));
  StartWithTwoTeams();
  env->engine->LocalPlayBattle();
  ASSERT_TRUE(RunUntil([&] { return CurrentState() == State::PLAYBACK; }));
  EXPECT_EQ(RequestsTo("/api/test/run-matchup").size(), 1u);
  EXPECT_TRUE(RequestsTo("/api/tutorial/run-battle").empty());
}

TEST_F(LocalFightNetTest, AReplyAfterTheBattleClosedIsDropped) {
  // With 300 ms of delay the scene is closed well before the answer is due.
  Serve(Rule("test/run-matchup", kReport, 200, 300));
  StartWithTwoTeams();
  env->engine->LocalPlayBattle();
  env->engine->CloseScene();
  // Closing does not take back the request: the server still records it. Waiting for idle and then
  // stepping 30 more frames gives the late reply every chance to start a playback before the
  // counts are checked.
  ASSERT_TRUE(RunUntil([&] { return RequestsTo("/api/test/run-matchup").size() == 1; }));
  ASSERT_TRUE(RunUntilIdle());
  for (int i = 0; i < 30; ++i) harness.StepFrame();
  EXPECT_EQ(env->Count("State_Playback"), 0);
  EXPECT_EQ(env->Count("LocalBattleBegin"), 0);
  EXPECT_FALSE(env->engine->PlaybackIsRunning());
}

TEST_F(LocalFightNetTest, AFailedFightIsReportedAndCanBeAskedAgain) {
  // First an error reply, then a reply without a report, then a refused call.
  Serve(R"({"method":"POST","path":"/api/test/run-matchup","times":1,"json":{"error":{"message":"no fight"}}},)"
        R"({"method":"POST","path":"/api/test/run-matchup","times":1,"json":{"data":{}}},)" +
        Rule("test/run-matchup", R"({"error":"down"})", 500));
  // The rules are used in order. The first two answer once each, so attempts 1 and 2 use them up
  // and attempt 3 falls through to the status 500 rule, which has no limit.
  StartWithTwoTeams();
  for (int attempt = 1; attempt <= 3; ++attempt) {
    SCOPED_TRACE(attempt);
    env->engine->LocalPlayBattle();
    ASSERT_TRUE(RunUntil([&] { return !env->engine->LocalFightRequestRunning(); }));
    ASSERT_TRUE(RunUntilIdle());
    int failures = 0;
    // The recorder is not cleared between attempts, so the number of entries starting with
    // "FightFailed" grows by one each time: 1, 2, then 3.
    for (const auto& e : env->recorder->entries) failures += e.text.rfind("FightFailed", 0) == 0;
    EXPECT_EQ(failures, attempt);
    EXPECT_EQ(CurrentState(), State::BUY_ROUND);
    EXPECT_EQ(env->Count("LocalBattleBegin"), 0);
  }
  // Only a lower bound is checked, so a call that is sent more than once still passes.
  EXPECT_GE(RequestsTo("/api/test/run-matchup").size(), 3u);
  // No round-end timer was started: nothing ends the round.
  for (int i = 0; i < 60; ++i) harness.StepFrame();
  EXPECT_EQ(env->Count("LocalBattleEnd"), 0);
}

}  // namespace
}  // namespace Skarnvald
