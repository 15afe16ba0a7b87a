/*
 * Runs a BattleConnection against a scripted WebSocket server and checks the frames received, the
 * states and the retries. A test gives StartServer a JSON script, calls Start and then steps
 * frames until a condition holds, because queued commands and planned retries move on only in
 * Update. The fixture installs the OnOpen handler that sends "connect" and records planned
 * attempts, their delays and reported reopenings. Some tests hold frames back on purpose, to see
 * what the socket's thread does alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "battle/battle_connection.h"
#include "battle/testdata/battle_net_fixture.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/net/net_settings.h"

namespace Skarnvald {
namespace {

using test_server::Endpoint;
using VelkorConnection::BattleConnection;
using VelkorConnection::ConnectionState;

constexpr const char* kScript = R"({"ws":[{"path":"/match/*"}]})";
// The frame ConnectToMatch builds for match m1, the id set in Start. The user id has to be the one
// DataManager holds when the frame is sent.
constexpr const char* kConnect = R"({"cmd":"connect","gameId":"m1","userId":"u-42"})";

class BattleConnectionNetTest : public testing::BattleNetTest {
 protected:
  void SetUp() override {
    BattleNetTest::SetUp();
    engine::Node* node = engine::Node::Create("Battle Manager");
    connection = node->AddComponent<BattleConnection>();
    // What the battle engine installs: "connect" on every open.
    connection->OnOpen = [c = connection] { c->ConnectToMatch(c->CurrentConnectionSettings().MatchID); };
    // Both events are raised from Update, on the thread that steps the frames, so the vectors and
    // the counter need no lock.
    connection->OnReconnectScheduled
        .Add([this](int attempt, float delay) {
          attempts.push_back(attempt);
          delays.push_back(delay);
        })
        .Detach();
    connection->OnReconnected.Add([this] { ++reconnected; }).Detach();
  }

  // The default endpoint is TLS because Connect refuses a scheme other than wss.
  void Start(Endpoint endpoint = Endpoint::Tls) {
    ConnectionSettings settings;
    settings.MatchID = "m1";
    settings.MatchURL = MatchUrl(endpoint);
    connection->StartWSConnection(settings);
  }

  // Steps frames while it waits, so it also flushes queued commands; a test that counts them has
  // to wait another way.
  bool WaitConnected() {
    return StepUntil([&] { return connection->State() == ConnectionState::CONNECTED; });
  }
  bool WaitReceived(std::size_t count) {
    return StepUntil([&] { return Received().size() >= count; });
  }

  BattleConnection* connection = nullptr;
  std::vector<int> attempts;
  std::vector<float> delays;
  // Counts OnReconnected events, not opens: the first open of a match adds nothing.
  int reconnected = 0;
};

TEST_F(BattleConnectionNetTest, EveryCommandGoesOutAsItsExactText) {
  StartServer(kScript);
  Start();
  // Once "connect" has arrived the socket is open and the queue is empty, so the commands below go
  // out at once, in call order.
  ASSERT_TRUE(WaitReceived(1));
  connection->BuyUnit("s1");
  connection->SellUnit("b2");
  connection->PlaceUnitOnBoard("b2", {3.0f, 1.5f});
  connection->PlaceUnitOnBench("b3", 4);
  connection->SwapUnits("b2", "b3");
  connection->RefreshShop();
  connection->ToggleShopLock();
  connection->BuyBoardUnitSlot();
  connection->PickIntermissionBonus("opt-7");
  connection->GetGameStatus();
  // 0.1f has no exact binary form; widened directly to double it would be sent as
  // 0.10000000149011612 instead of 0.1.
  connection->PlaceUnitOnBoard("b4", {0.1f, 5.0f});
  // One "connect" and eleven commands.
  ASSERT_TRUE(WaitReceived(12));
  EXPECT_EQ(Received(), (std::vector<std::string>{
                            kConnect,
                            R"({"cmd":"buy-unit","unitId":"s1"})",
                            R"({"cmd":"sell-unit","unitId":"b2"})",
                            R"({"cmd":"place-unit-board","unitId":"b2","x":3,"y":1.5})",
                            R"({"cmd":"place-unit-bench","unitId":"b3","x":4,"y":0})",
                            R"({"cmd":"swap-units","unit1Id":"b2","unit2Id":"b3"})",
                            R"({"cmd":"refresh-shop"})",
                            R"({"cmd":"toggle-shop-lock"})",
                            R"({"cmd":"buy-board-unit-slot"})",
                            R"({"cmd":"pick-catchup","id":"opt-7"})",
                            R"({"cmd":"status"})",
                            R"({"cmd":"place-unit-board","unitId":"b4","x":0.1,"y":5})",
                        }));
}

TEST_F(BattleConnectionNetTest, QueuedCommandsFollowConnectOnePerFrameAndKeepTheirOrder) {
  StartServer(kScript);
  Start();
  connection->BuyUnit("s1");  // still connecting: queued
  connection->RefreshShop();
  ASSERT_EQ(connection->QueuedCount(), 2u);
  // Wait for the open without running a frame, so nothing is flushed yet.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (connection->State() != ConnectionState::CONNECTED && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(connection->State(), ConnectionState::CONNECTED);
  // Connected, but older commands wait: this one goes behind them.
  connection->SellUnit("b9");
  EXPECT_EQ(connection->QueuedCount(), 3u);
  // Each step sends one command, so the count falls from 3 to 2, 1 and 0. An Update that emptied
  // the queue in one go would fail at the next line.
  harness.StepFrame();
  EXPECT_EQ(connection->QueuedCount(), 2u);
  harness.StepFrame();
  EXPECT_EQ(connection->QueuedCount(), 1u);
  harness.StepFrame();
  EXPECT_EQ(connection->QueuedCount(), 0u);
  // "connect" went out during the open, ahead of the two commands queued before it, so it leads
  // the four frames.
  ASSERT_TRUE(WaitReceived(4));
  EXPECT_EQ(Received(),
            (std::vector<std::string>{kConnect, R"({"cmd":"buy-unit","unitId":"s1"})", R"({"cmd":"refresh-shop"})",
                                      R"({"cmd":"sell-unit","unitId":"b9"})"}));
}

TEST_F(BattleConnectionNetTest, CloseAndANewMatchDropTheCommandsOfTheLastOne) {
  StartServer(R"({"ws":[{"path":"/match/*","refuse":true}]})");
  Start();
  connection->BuyUnit("old-1");
  connection->RefreshShop();
  EXPECT_EQ(connection->QueuedCount(), 2u);
  connection->Close();
  EXPECT_EQ(connection->QueuedCount(), 0u);
  EXPECT_FALSE(connection->AllowReconnect());

  // Still goes into the queue although the connection is closed. The second Start has to clear it,
  // and the final list holding only "connect" shows that it did.
  connection->BuyUnit("old-2");
  ASSERT_TRUE(server.SetTranscript(kScript));
  Start();  // the next match
  EXPECT_EQ(connection->QueuedCount(), 0u);
  ASSERT_TRUE(WaitReceived(1));
  // A leftover command would go out within these frames, at one per frame.
  StepFrames(5);
  EXPECT_EQ(Received(), std::vector<std::string>{kConnect});
}

TEST_F(BattleConnectionNetTest, ARefusedConnectionIsRetriedWithGrowingDelaysUntilItOpens) {
  StartServer(R"({"ws":[{"path":"/match/*","refuse":2}]})");
  Start();
  ASSERT_TRUE(WaitReceived(1));
  EXPECT_EQ(RefusedUpgrades(), 2);
  EXPECT_EQ(Received(), std::vector<std::string>{kConnect});
  EXPECT_EQ(attempts, (std::vector<int>{1, 2}));
  ASSERT_EQ(delays.size(), 2u);
  // The first delay is 1 second and the second 2, each give or take 20 percent: 0.8 to 1.2 and 1.6
  // to 2.4.
  EXPECT_GE(delays[0], 0.8f);
  EXPECT_LE(delays[0], 1.2f);
  EXPECT_GE(delays[1], 1.6f);
  EXPECT_LE(delays[1], 2.4f);
  // The server can have "connect" before Update has seen the open, so the event may need another
  // frame.
  StepUntil([&] { return reconnected > 0; });
  EXPECT_EQ(reconnected, 1);
  // The back-off starts from its base again once the connection has stayed open.
  EXPECT_EQ(connection->ReconnectAttempts(), 2);
  EXPECT_TRUE(StepUntil([&] { return connection->ReconnectAttempts() == 0; }));
}

TEST_F(BattleConnectionNetTest, AReopenedConnectionThatDropsWithinAFrameStillLetsTheNextReopenBeReported) {
  // Refused first; the second connection is dropped on its "connect"; the third stays.
  StartServer(R"({"ws":[{"path":"/match/*","refuse":1,"on":[
      {"match":{"cmd":"connect"},"times":1,"reply":[{"drop":true}]}]}]})");
  Start();
  ASSERT_TRUE(StepUntil([&] { return attempts.size() == 1; }));
  // Update has just started the second connection. With no frames during the sleep, the open and
  // the drop both wait as flags for the same Update. It must report the open first and then plan
  // the next attempt; the other way round, one report would be lost.
  ASSERT_TRUE(StepUntil([&] { return connection->State() == ConnectionState::CONNECTING; }));
  // No frame runs while the second connection opens and drops.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  // One "connect" from the dropped connection and one from its successor.
  ASSERT_TRUE(StepUntil([&] { return Received().size() >= 2; }, std::chrono::seconds(10)));
  ASSERT_TRUE(WaitConnected());
  StepUntil([&] { return reconnected >= 2; }, std::chrono::seconds(2));
  EXPECT_EQ(reconnected, 2) << "each reopened connection is reported once";
}

TEST_F(BattleConnectionNetTest, ReopeningRunsOnUnscaledTimeSoAPausedGameStillReconnects) {
  StartServer(R"({"ws":[{"path":"/match/*","refuse":1}]})");
  // Scaled time stands still at 0, so a retry timed on it would not come due and the wait below
  // would run out.
  engine::Time::SetTimeScale(0.0f);
  Start();
  ASSERT_TRUE(WaitReceived(1));
  EXPECT_EQ(attempts, std::vector<int>{1});
  // The time scale is global and would carry over into later tests.
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(BattleConnectionNetTest, TheBackOffIsCapped) {
  StartServer(R"({"ws":[{"path":"/match/*","refuse":true}]})");
  connection->ReconnectMaxDelay = 2.0f;
  Start();
  ASSERT_TRUE(StepUntil([&] { return attempts.size() >= 4; }, std::chrono::seconds(20)));
  // With a cap of 2 the delays before jitter are 1, 2, 2 and 2, where uncapped ones would reach 4
  // and 8. Jitter is applied after the cap, which makes the limit 2.4.
  for (std::size_t i = 2; i < delays.size(); ++i) EXPECT_LE(delays[i], 2.0f * 1.2f);
  connection->Close();
}

TEST_F(BattleConnectionNetTest, ADroppedConnectionReopensAndSendsConnectAgain) {
  StartServer(kScript);
  Start();
  ASSERT_TRUE(WaitReceived(1));
  // The socket may report this as an error or as a close; both paths end in doReconnect_ and so in
  // attempt 1.
  server.WsDrop();
  ASSERT_TRUE(StepUntil([&] { return Received(2).size() >= 1; }));
  EXPECT_EQ(Received(2), std::vector<std::string>{kConnect});
  EXPECT_EQ(attempts, std::vector<int>{1});
  StepUntil([&] { return reconnected > 0; });
  EXPECT_EQ(reconnected, 1);

  // A close frame from the server mid-match is reopened as well.
  server.WsClose(1011, "restart", 2);
  ASSERT_TRUE(StepUntil([&] { return Received(3).size() >= 1; }));
  EXPECT_EQ(Received(3), std::vector<std::string>{kConnect});
}

TEST_F(BattleConnectionNetTest, ConnectNamesTheUserSignedInWhenItIsSent) {
  StartServer(kScript);
  User before;
  before.ID = "u-before";
  // If StartWSConnection stored the user id, the frame would carry u-before; ConnectToMatch reads
  // it at the moment of sending.
  DataManager::User(before);
  Start();
  // The sign-in completes while the socket opens.
  User now;
  now.ID = "u-42";
  DataManager::User(now);
  ASSERT_TRUE(WaitReceived(1));
  EXPECT_EQ(Received().at(0), kConnect);
}

TEST_F(BattleConnectionNetTest, OpensThatDropAtOnceKeepTheBackOffGrowing) {
  StartServer(R"({"ws": [{"path": "/match/*", "on_open": [{"drop": true}]}]})");
  Start();
  ASSERT_TRUE(StepUntil([&] { return attempts.size() >= 3; }, std::chrono::seconds(20)));
  // Each connection drops long before StableOpenSeconds, so the attempt count is not reset between
  // them.
  EXPECT_EQ(attempts, (std::vector<int>{1, 2, 3}));
  // The delays are 4 and 1 seconds before jitter, so at least 3.2 against at most 1.2: jitter
  // can't turn the comparison round.
  EXPECT_GT(delays[2], delays[0]);
}

// name becomes part of the test's name, so it may hold only letters, digits and underscores.
// on_open is a JSON array pasted into the server script.
struct SilenceCase {
  const char* name;
  const char* on_open;
};

class BattleConnectionSilenceTest : public BattleConnectionNetTest,
                                    public ::testing::WithParamInterface<SilenceCase> {};

TEST_P(BattleConnectionSilenceTest, ASilentServerIsNoticedAndTheConnectionReopens) {
  // At 400 ms the silence is noticed well within the 5 seconds the test waits for the first
  // attempt.
  engine::NetSettings::SetWebSocketIdleTimeout(std::chrono::milliseconds(400));
  StartServer(std::string(R"({"ws": [{"path": "/match/*", "on_open": )") + GetParam().on_open + "}]}");
  Start();
  ASSERT_TRUE(WaitConnected());
  // The server neither sends nor answers pings: the idle limit ends the connection and
  // the normal reconnect follows.
  ASSERT_TRUE(StepUntil([&] { return !attempts.empty(); }, std::chrono::seconds(5)));
  EXPECT_EQ(attempts.front(), 1);
  std::size_t opens = 0;
  ASSERT_TRUE(StepUntil(
      [&] {
        // The whole event list is counted again on each poll; without the reset, one open would be
        // added several times. Two opens are the first connection and its reopening.
        opens = 0;
        for (const auto& e : server.WsEvents()) opens += e.kind == test_server::WsEvent::Kind::Open;
        return opens >= 2;
      },
      std::chrono::seconds(10)));
}

// Silent from the opening, and silent after a first frame (while the server's read is
// pending, which used to go on answering pings).
INSTANTIATE_TEST_SUITE_P(When, BattleConnectionSilenceTest,
                         ::testing::Values(SilenceCase{"from_the_opening", R"([{"silent": true}])"},
                                           SilenceCase{"after_a_first_frame",
                                                       R"([{"send": {"action": "hello"}}, {"silent": true}])"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BattleConnectionNetTest, CloseWhileFailedKeepsFailedAndStopsRetrying) {
  StartServer(R"({"ws":[{"path":"/match/*","refuse":true}]})");
  Start();
  // Waits until a retry is planned but not yet due, so Close has something to cancel.
  ASSERT_TRUE(StepUntil([&] { return connection->ReconnectPending(); }));
  EXPECT_EQ(connection->State(), ConnectionState::FAILED);
  const int refusedBefore = RefusedUpgrades();
  // Close changes the state only from CONNECTING or CONNECTED, so FAILED stays.
  connection->Close();
  StepFrames(4 * 60);  // well past the retry delay
  EXPECT_EQ(connection->State(), ConnectionState::FAILED);
  EXPECT_EQ(RefusedUpgrades(), refusedBefore);
  EXPECT_FALSE(connection->ReconnectPending());
}

TEST_F(BattleConnectionNetTest, OurOwnCloseEndsDisconnectedWithoutReopening) {
  StartServer(kScript);
  Start();
  ASSERT_TRUE(WaitReceived(1));
  connection->Close();
  EXPECT_EQ(connection->State(), ConnectionState::DISCONNECTING);
  // Close keeps the handlers, so SocketClosed still arrives and sets DISCONNECTED. allowReconnect_
  // is false by then, which is why no attempt follows.
  ASSERT_TRUE(StepUntil([&] { return connection->State() == ConnectionState::DISCONNECTED; }));
  StepFrames(3 * 60);
  EXPECT_EQ(Opens(), 1);
  EXPECT_TRUE(attempts.empty());
}

TEST_F(BattleConnectionNetTest, ConnectWhileConnectedSendsConnectAgain) {
  StartServer(kScript);
  Start();
  ASSERT_TRUE(WaitReceived(1));
  // On an open connection this runs the open handling again on the same socket, hence two
  // "connect" frames but one open.
  connection->Connect();
  ASSERT_TRUE(WaitReceived(2));
  EXPECT_EQ(Received(), (std::vector<std::string>{kConnect, kConnect}));
  EXPECT_EQ(Opens(), 1);
}

TEST_F(BattleConnectionNetTest, CertificatesOfAnUntrustedCaOrAnotherHostFail) {
  StartServer(kScript);
  for (Endpoint endpoint : {Endpoint::TlsUntrusted, Endpoint::TlsWrongHost}) {
    // An attempt left from the first endpoint would end the wait below at once for the second.
    attempts.clear();
    int opened = 0;
    connection->OnOpen = [&opened] { ++opened; };
    Start(endpoint);
    ASSERT_TRUE(StepUntil([&] { return !attempts.empty(); }));
    EXPECT_EQ(connection->State(), ConnectionState::FAILED);
    EXPECT_EQ(opened, 0);
    connection->Close();
  }
  connection->OnOpen = nullptr;
  EXPECT_EQ(Opens(), 0);
}

TEST_F(BattleConnectionNetTest, NoLogLineShowsTheMatchAddressToken) {
  // One refusal, and later one drop, lead the log through its connect, error and close lines.
  StartServer(R"({"ws":[{"path":"/match/*","refuse":1}]})");
  Start();
  ASSERT_TRUE(WaitReceived(1));
  server.WsDrop();
  ASSERT_TRUE(StepUntil([&] { return Received(2).size() >= 1; }));
  connection->Close();
  StepFrames(10);
  // Shows that the lines about the address and the error were really logged; an empty log would
  // pass the token check as well.
  EXPECT_TRUE(harness.LogContains("BattleConnection | Connect with URL: wss://127.0.0.1:"));
  EXPECT_TRUE(harness.LogContains("WS_OnError object sender:"));
  EXPECT_FALSE(LogMentionsToken());
}

TEST_F(BattleConnectionNetTest, APlainMatchAddressIsRefusedAndNeverOpened) {
  StartServer(kScript);
  Start(Endpoint::Plain);
  // Connect sets FAILED before it returns, so no frame has to run first.
  EXPECT_EQ(connection->State(), ConnectionState::FAILED);
  StepFrames(300);  // longer than a retry delay
  EXPECT_EQ(connection->State(), ConnectionState::FAILED);
  EXPECT_FALSE(connection->ReconnectPending());
  EXPECT_TRUE(attempts.empty());
  EXPECT_TRUE(server.HttpRequests().empty()) << "not even an upgrade request";
  EXPECT_EQ(Opens(), 0);
  EXPECT_TRUE(harness.LogContains("BattleConnection | refused the match address: only wss:// is allowed, not ws://"));
  EXPECT_FALSE(LogMentionsToken());
}

}  // namespace
}  // namespace Skarnvald
