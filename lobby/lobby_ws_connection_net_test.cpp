// The lobby socket against the test server's wss:// endpoint on loopback.
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>

#include "engine/core/node.h"
#include "engine/testing/log_capture.h"
#include "game/model/user.h"
#include "lobby/lobby_ws_connection.h"
#include "lobby/lobby_ws_service.h"
#include "online/data_manager.h"
#include "online/testdata/lobby_net_env.h"

namespace Skarnvald {
namespace {

using test_server::Endpoint;
using VelkorConnection::ConnectionState;

// Runs the real connection and service against a local test server. The connection sits on a node
// whose frames the harness steps, which moves the queue and the retry timer; the socket works on
// its own thread, so tests wait for conditions instead of assuming a result.
class LobbyWSConnectionNetTest : public ::testing::Test, public testing_env::LobbyNetHarness {
 protected:
  void SetUp() override {
    engine::NetSettings::Reset();
    DataManager::Reset();
    User user;
    user.ID = "u-42";
    DataManager::User(user);
    lobby.Id = "L1";
    lobby.mode = "casual";
    node = engine::Node::Create("Lobby");
    connection = node->AddComponent<LobbyWSConnection>();
    // The service asks for the lobby through this callback, so a test can take the lobby away
    // later by clearing haveLobby.
    service.emplace(*connection, [this]() -> const Lobby* { return haveLobby ? &lobby : nullptr; });
  }
  void TearDown() override {
    // The service goes first, as it was built on the connection. The resets afterwards keep user
    // data and settings from reaching the next test.
    service.reset();
    server.Stop();
    DataManager::Reset();
    engine::NetSettings::Reset();
    Config::Debug = false;
  }
  // Starts the server and sets the address but opens nothing: the first command, or an explicit
  // Init, does that.
  void Start(const std::string& script) {
    std::string error;
    ASSERT_TRUE(server.StartScript(script, &error)) << error;
    server.TrustTestCa();
    connection->SetLobbyURL(server.WsUrl("/lobby/token-1", Endpoint::Tls));
  }

  test_server::TestServer server;
  engine::Node* node = nullptr;
  LobbyWSConnection* connection = nullptr;
  std::optional<LobbyWSService> service;
  Lobby lobby;
  bool haveLobby = true;
  std::atomic<int> closes{0};  // raised on the socket's thread
};

TEST_F(LobbyWSConnectionNetTest, CommandsQueuedBeforeTheOpenLeaveInOrderOnePerFrame) {
  Start(R"({"ws": [{"path": "/lobby/*"}]})");
  // The first command finds the connection UNINITIALIZED, is queued and starts the connect; the
  // second finds it CONNECTING and lines up behind.
  service->StartQueue();
  service->StopQueue();
  EXPECT_EQ(connection->State(), ConnectionState::CONNECTING);
  ASSERT_TRUE(WaitUntil([&] { return connection->State() == ConnectionState::CONNECTED; }));
  // Never more than one queued command per frame.
  std::size_t queued = connection->QueuedCount();
  // At least one and not exactly two: the wait steps frames, and one of them may already have sent
  // the first command.
  ASSERT_GE(queued, 1u);
  while (queued > 0) {
    harness.StepFrame();
    EXPECT_EQ(connection->QueuedCount(), queued - 1);
    queued = connection->QueuedCount();
  }
  ASSERT_TRUE(server.WaitForWsMessages(2));
  EXPECT_EQ(server.WsMessages(),
            (std::vector<std::string>{R"({"cmd":"lobby-queue-start","lobbyId":"L1","mode":"casual"})",
                                      R"({"cmd":"lobby-queue-stop","lobbyId":"L1"})"}));
  // Connected and nothing waiting: the next command leaves at once, behind nothing.
  service->AcceptMatch();
  EXPECT_EQ(connection->QueuedCount(), 0u);
  ASSERT_TRUE(server.WaitForWsMessages(3));
  EXPECT_EQ(server.WsMessages().back(), R"({"cmd":"lobby-match-accept","userId":"u-42","lobbyId":"L1"})");
}

TEST_F(LobbyWSConnectionNetTest, EveryCommandWithItsMembersInOrder) {
  Start(R"({"ws": [{"path": "/lobby/*"}]})");
  // Differs from the captain in the settings below, to show which source a command uses: create
  // sends "velkor" from the settings, join sends the selected "ordrugg_one".
  DataManager::SelectedCaptainID("ordrugg_one");
  ConnectionSettings settings;
  settings.LobbyID = "JOIN9";
  settings.CaptainID = "velkor";
  settings.QueueType = ConnectionSettings::Type::RANKED;
  service->Create(settings);
  service->Join(settings);
  service->Leave();
  // The userId of this command is the new leader, "u-7", not the local user "u-42".
  service->ChangeLeader("u-7");
  // The local lobby is not changed by this, so the queue start that follows still sends its mode
  // "casual".
  service->ChangeQueueType(ConnectionSettings::Type::TUTORIAL);
  service->StartQueue();
  service->StopQueue();
  service->AcceptMatch();
  service->DeclineMatch();
  service->ChangeCaptain("cap-2", "u-8");
  // All ten commands are issued before a frame is stepped, so they wait in the queue and need at
  // least ten frames to leave.
  ASSERT_TRUE(StepUntil([&] { return server.WsMessages().size() == 10; }));
  EXPECT_EQ(server.WsMessages(),
            (std::vector<std::string>{
                R"({"cmd":"lobby-create","userId":"u-42","captainId":"velkor","mode":"ranked"})",
                R"({"cmd":"lobby-join","lobbyId":"JOIN9","userId":"u-42","captainId":"ordrugg_one"})",
                R"({"cmd":"lobby-leave","lobbyId":"L1","userId":"u-42"})",
                R"({"cmd":"lobby-change-leader","lobbyId":"L1","userId":"u-7"})",
                R"({"cmd":"lobby-change-mode","lobbyId":"L1","userId":"u-42","mode":"tutorial"})",
                R"({"cmd":"lobby-queue-start","lobbyId":"L1","mode":"casual"})",
                R"({"cmd":"lobby-queue-stop","lobbyId":"L1"})",
                R"({"cmd":"lobby-match-accept","userId":"u-42","lobbyId":"L1"})",
                R"({"cmd":"lobby-match-decline","lobbyId":"L1"})",
                R"({"cmd":"lobby-update-user","lobbyId":"L1","userId":"u-8","captainId":"cap-2"})",
            }));
}

// The state matters as much as the empty queue: a command that reached Send would have started a
// connect, so UNINITIALIZED shows that the service stopped it earlier.
TEST_F(LobbyWSConnectionNetTest, CommandsThatNeedALobbyAreNotSentWithoutOne) {
  Start(R"({"ws": [{"path": "/lobby/*"}]})");
  haveLobby = false;
  service->StartQueue();
  service->Leave();
  service->ChangeCaptain("c", "u");
  EXPECT_EQ(connection->QueuedCount(), 0u);
  EXPECT_EQ(connection->State(), ConnectionState::UNINITIALIZED);
}

TEST_F(LobbyWSConnectionNetTest, RefusedConnectIsRetriedEveryThreeSecondsUntilClose) {
  Start(R"({"ws": [{"path": "/lobby/*", "refuse": true}]})");
  service->StartQueue();
  for (int attempt = 1; attempt <= 3; ++attempt) {
    // The refusal arrives on the socket's thread, and the pending mark appears once a following
    // Update has taken up the flag. The 3 s count from that frame.
    ASSERT_TRUE(WaitUntil([&] { return connection->ReconnectPending(); })) << attempt;
    EXPECT_EQ(connection->State(), ConnectionState::FAILED);
    EXPECT_EQ(connection->ConnectAttempts(), attempt);
    EXPECT_EQ(RefusedUpgrades(server), attempt);
    // The command waits for the socket meanwhile.
    EXPECT_EQ(connection->QueuedCount(), 1u);
    // Long frames keep the count small: twelve of 0.25 s make exactly the 3 s delay.
    harness.SetFrameTime(0.25f);
    harness.StepFrames(11);  // 2.75 s: not yet
    EXPECT_EQ(connection->ConnectAttempts(), attempt);
    harness.StepFrame();  // 3 s
    EXPECT_EQ(connection->ConnectAttempts(), attempt + 1);
    // Back to short frames for the wait, so little game time passes while the next refusal is on
    // its way.
    harness.SetFrameTime(1.0f / 60);
  }
  // The last pass of the loop started a fourth connect. Its refusal has to be in before the close,
  // so that the final count of 4 is settled.
  ASSERT_TRUE(WaitUntil([&] { return connection->ReconnectPending(); }));
  connection->Close();
  EXPECT_FALSE(connection->AllowReconnect());
  EXPECT_EQ(connection->QueuedCount(), 0u);
  harness.SetFrameTime(0.25f);
  // Forty frames of 0.25 s are 10 s, time for three more retries if one were still planned.
  harness.StepFrames(40);
  EXPECT_EQ(connection->ConnectAttempts(), 4);
  EXPECT_EQ(RefusedUpgrades(server), 4);
}

TEST_F(LobbyWSConnectionNetTest, RetryDueAfterRetriesWereForbiddenDoesNotConnect) {
  Start(R"({"ws": [{"path": "/lobby/*", "refuse": true}]})");
  // Init allows retries, so the first refusal does plan one, and the later absence of a connect
  // comes from Close alone.
  connection->Init();
  ASSERT_TRUE(WaitUntil([&] { return connection->ReconnectPending(); }));
  // Retries forbidden while the timer runs, by a close that had nothing to close.
  connection->Close();
  // Plans a retry by hand, as Close has cancelled the pending one. The timer runs out within the 5
  // s below, and Update then finds retries forbidden and does not connect.
  connection->Reconnect();
  harness.SetFrameTime(0.25f);
  harness.StepFrames(20);
  EXPECT_EQ(connection->ConnectAttempts(), 1);
}

TEST_F(LobbyWSConnectionNetTest, DownDropsTheQueueAndTheSocketAndTheNextSendOpensANewOne) {
  // Just the first upgrade is refused, so the connect after the close can succeed.
  Start(R"({"ws": [{"path": "/lobby/*", "refuse": 1}]})");
  service->StartQueue();
  service->StopQueue();
  ASSERT_TRUE(WaitUntil([&] { return connection->ReconnectPending(); }));
  // Has the effect of the connection's Down, not of its Close: from FAILED, Close would leave both
  // the state and the socket as they are.
  service->Close();
  EXPECT_EQ(connection->State(), ConnectionState::DISCONNECTED);
  EXPECT_FALSE(connection->HasSocket());
  EXPECT_EQ(connection->QueuedCount(), 0u);
  EXPECT_FALSE(connection->ReconnectPending());
  // Nothing of the earlier queue reaches the next socket.
  service->AcceptMatch();
  ASSERT_TRUE(StepUntil([&] { return server.WsMessages().size() == 1; }));
  // A few more frames give a leftover command the chance to show up, since one queued text leaves
  // per frame.
  harness.StepFrames(5);
  EXPECT_EQ(server.WsMessages(),
            (std::vector<std::string>{R"({"cmd":"lobby-match-accept","userId":"u-42","lobbyId":"L1"})"}));
}

TEST_F(LobbyWSConnectionNetTest, ServerCloseIsNotRetriedAndTheNextSendReconnects) {
  // The server answers the leave command with close code 1000, the normal closure, so the
  // connection ends without an error.
  Start(R"({"ws": [{"path": "/lobby/*", "on": [{"match": {"cmd": "lobby-leave"}, "reply": [{"close": 1000}]}]}]})");
  connection->OnDisconnected.Add([this] { ++closes; });
  service->Leave();
  ASSERT_TRUE(StepUntil([&] { return connection->State() == ConnectionState::DISCONNECTED; }));
  EXPECT_EQ(closes, 1);
  harness.SetFrameTime(0.25f);
  // Twenty frames of 0.25 s are 5 s, well past the retry delay, so a retry would have shown as a
  // second open.
  harness.StepFrames(20);
  EXPECT_EQ(Opens(server), 1);
  // The command finds DISCONNECTED, is queued and opens a new socket by itself, without a call to
  // Init.
  service->StopQueue();
  ASSERT_TRUE(StepUntil([&] { return server.WsMessages(2).size() == 1; }));
  EXPECT_EQ(Opens(server), 2);
}

TEST_F(LobbyWSConnectionNetTest, TheTokenInTheAddressIsNeverLogged) {
  Config::Debug = true;
  Start(R"({"ws": [{"path": "/lobby/*"}]})");
  // Replaces the address from Start. That works because the address is read when the connect
  // begins, not when it is set.
  connection->SetLobbyURL(server.WsUrl("/lobby/tok-SECRET-99", Endpoint::Tls));
  engine::LogCapture log;
  service->StartQueue();
  ASSERT_TRUE(StepUntil([&] { return server.WsMessages().size() == 1; }));
  engine::Log::Pump();
  // The connect line has to be there, or the missing token below would prove nothing: an empty log
  // would pass as well.
  EXPECT_TRUE(log.Contains("LobbyConnection | Connect with URL: "));
  EXPECT_FALSE(log.Contains("tok-SECRET-99"));
}

TEST_F(LobbyWSConnectionNetTest, APlainLobbyAddressIsRefusedAndNeverOpened) {
  Start(R"({"ws": [{"path": "/lobby/*"}]})");
  // The same server, reached through its unencrypted endpoint, so the scheme alone decides about
  // the refusal.
  connection->SetLobbyURL(server.WsUrl("/lobby/tok-SECRET-99", Endpoint::Plain));
  engine::LogCapture log;
  service->StartQueue();
  // Can be checked without waiting: the address is refused inside the call that queued the
  // command, before a socket exists.
  EXPECT_EQ(connection->State(), ConnectionState::FAILED);
  // At 60 frames a second this is 5 s. Init has allowed retries on the way, so the lack of one
  // comes from the refusal not asking for it.
  for (int i = 0; i < 300; ++i) harness.StepFrame();  // longer than the retry delay
  engine::Log::Pump();
  EXPECT_EQ(connection->State(), ConnectionState::FAILED);
  // Looks at the server's side too, since the state alone would not show that a request had gone
  // out with the token in its path.
  EXPECT_TRUE(server.HttpRequests().empty()) << "not even an upgrade request";
  EXPECT_EQ(Opens(server), 0);
  EXPECT_TRUE(log.Contains("LobbyConnection | refused the lobby address: only wss:// is allowed, not ws://"));
  EXPECT_FALSE(log.Contains("tok-SECRET-99"));
}

}  // namespace
}  // namespace Skarnvald
