// The lobby manager over real sockets: the REST look-up, the lobby socket and the
// hand-off of a found match to the battle socket, all against the test server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_engine.h"
#include "battle/battle_manager.h"
#include "engine/core/node.h"
#include "engine/testing/log_capture.h"
#include "engine/testing/scoped_link.h"
#include "game/model/user.h"
#include "lobby/lobby_manager.h"
#include "online/api_call_manager.h"
#include "online/army_manager.h"
#include "online/data_manager.h"
#include "online/testdata/lobby_net_env.h"

namespace Skarnvald {
namespace {

using test_server::Endpoint;

// A token that changes under percent-encoding: the server only accepts the encoded form.
constexpr const char* kToken = "tok+/= 1";
// '+', '/', '=' and the space become %2B, %2F, %3D and %20, while the letters and the digit stay.
// It is spelled out by hand, so the test does not rely on the client's own encoder.
constexpr const char* kEncodedToken = "tok%2B%2F%3D%201";

// Replaces each occurrence and goes on searching after the inserted text, so a replacement that
// contains the searched text is not replaced again. The searched text must not be empty, or the
// loop would not end.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// which-lobby answers with `version`; the lobby and match routes accept only the
// encoded token and refuse everything else.
std::string Script(const std::string& version, const std::string& extraHttp = "") {
  // Exact routes stand before the wildcards, and EXTRA before the usual API routes, so an extra
  // route for the same path takes the place of the usual one. The {0} in a server path is where
  // the client puts its token.
  std::string script = R"({
    "http": [
      {"method": "GET", "path": "/generate_204", "status": 204, "body": ""},
      EXTRA
      {"method": "POST", "path": "/api/match/which-lobby", "form": {"version_major": "1"},
       "json": {"data": {"domain": "${HOST}:${HTTPS_PORT}", "secure": false, "port": 1, "path": "/lobby/{0}",
                         "version": "VERSION"}}},
      {"method": "POST", "path": "/api/public/get-units",
       "json": {"data": {"version": "1.18", "units": [{"id": 1, "name": "Ventrix"}],
                         "captains": [{"type": "ordrugg_one", "health": 30}]}}},
      {"path": "/api/*", "json": {"data": {}}}
    ],
    "ws": [
      {"path": "/lobby/TOKEN", "on": [
        {"match": {"cmd": "lobby-create"}, "reply": [
          {"send": {"action": "lobby-update", "lobby": {"Id": "L1", "mode": "bots", "IsQueued": false,
                                                        "Users": [{"Id": "u-42", "Name": "Ann", "admin": true}]}}}]},
        {"match": {"cmd": "lobby-queue-start"}, "reply": [
          {"send": {"action": "lobby-update", "lobby": {"Id": "L1", "mode": "bots", "IsQueued": true}}},
          {"send": {"action": "lobby-ready", "matchId": "m-77",
                    "server": {"domain": "${HOST}:${HTTPS_PORT}", "path": "/match/{0}", "version": "1.17"}}}]}]},
      {"path": "/lobby/*", "refuse": true},
      {"path": "/match/TOKEN"},
      {"path": "/match/*", "refuse": true}
    ]})";
  // VERSION goes first, so text brought in by the extra routes is not touched by it. TOKEN goes
  // last and therefore also works inside the extra routes.
  script = Replace(script, "VERSION", version);
  // The comma comes only with an extra route, because an empty element would break the JSON list.
  script = Replace(script, "EXTRA", extraHttp.empty() ? "" : extraHttp + ",");
  return Replace(script, "TOKEN", kEncodedToken);
}

// Puts the battle manager and the lobby manager on one node, points the REST client at a local TLS
// server and records updates, matches and errors in lists that the tests compare. Settings, user
// data and the content version are static, so they are set before and put back after each test.
class LobbyManagerNetTest : public ::testing::Test, public testing_env::LobbyNetHarness {
 protected:
  void SetUp() override {
    engine::NetSettings::Reset();
    DataManager::Reset();
    Config::Debug = false;
    savedMinor = Config::CONTENT_INFO_VERSION_MINOR;
    // Makes the client's version "1.17", the one most scripts here answer with, so the catalogue
    // is reloaded only where a test asks for another version.
    Config::CONTENT_INFO_VERSION_MINOR = 17;
    User user;
    user.ID = "u-42";
    DataManager::User(user);
    DataManager::APIToken(kToken);
    DataManager::SelectedCaptainID("ordrugg_one");
    api = APICallManager::GetOrCreate("APICallManager");
    engine::Node* node = engine::Node::Create("Battle Manager");
    battle = node->AddComponent<BattleManager>();
    lobbyManager = node->AddComponent<LobbyManager>();
    battle->SetLobbyManager(lobbyManager);
    // The recorders are added before a test's own listeners. When such a listener runs, the lists
    // already hold the current event, so updates.size() == 1 means the first update.
    lobbyManager->OnLobbyUpdated.Add([this](const Lobby& lobby) { updates.push_back(lobby); }).Detach();
    lobbyManager->OnMatchFound.Add([this](const LobbyMessage& message) { found.push_back(message); }).Detach();
    lobbyManager->OnErrorMessage.Add([this](const std::string& error) { errors.push_back(error); }).Detach();
  }
  void TearDown() override {
    server.Stop();
    // A catalogue reload can change the minor version during a test, so the saved one is put back
    // for the tests that follow.
    Config::CONTENT_INFO_VERSION_MINOR = savedMinor;
    DataManager::Reset();
    engine::NetSettings::Reset();
  }
  // The URLs are taken after the start, when the server's ports are known. A failed ASSERT in here
  // leaves only this helper; the calling test goes on.
  void Start(const std::string& script) {
    std::string error;
    ASSERT_TRUE(server.StartScript(script, &error)) << error;
    server.TrustTestCa();
    api->APICallurl = server.HttpUrl("/api/", Endpoint::Tls);
    api->connectivityCheckUrl = server.HttpUrl("/generate_204", Endpoint::Tls);
  }
  // Adds 1 for each request whose path is exactly equal, so a longer path does not count.
  int RequestsTo(const std::string& path) const {
    int n = 0;
    for (const auto& r : server.HttpRequests()) n += r.path == path;
    return n;
  }
  // Texts the client sent on the lobby socket, in order. The rfind at position 0 is a prefix test,
  // so frames of the battle socket are left out.
  std::vector<std::string> LobbyFrames() const {
    std::vector<std::string> out;
    for (const auto& e : server.WsEvents())
      if (e.kind == test_server::WsEvent::Kind::Message && e.path.rfind("/lobby/", 0) == 0) out.push_back(e.text);
    return out;
  }
  // The same for the battle socket, whose paths begin with "/match/".
  std::vector<std::string> MatchFrames() const {
    std::vector<std::string> out;
    for (const auto& e : server.WsEvents())
      if (e.kind == test_server::WsEvent::Kind::Message && e.path.rfind("/match/", 0) == 0) out.push_back(e.text);
    return out;
  }

  test_server::TestServer server;
  APICallManager* api = nullptr;
  BattleManager* battle = nullptr;
  LobbyManager* lobbyManager = nullptr;
  ArmyManager army;
  std::vector<Lobby> updates;
  std::vector<LobbyMessage> found;
  std::vector<std::string> errors;
  std::vector<std::string> failures;
  std::int32_t savedMinor = 0;
};

// Covers the whole road: look-up, create, queue, ready message, closing the lobby, battle socket.
// The last step can only happen if each earlier one worked, so the test waits for that one frame
// and checks the rest afterwards.
TEST_F(LobbyManagerNetTest, SoloRoadFromLookUpToTheBattleSocketsConnect) {
  Start(Script("1.17"));
  ConnectionSettings& settings = *BattleManager::ConnectionSettings();
  settings.QueueType = ConnectionSettings::Type::BOTS;
  // What the play dialog does: queue on the first update, hand the match off when found.
  lobbyManager->OnLobbyUpdated
      .Add([this](const Lobby& lobby) {
        // The size check allows one queue start only, for the first update.
        if (!lobby.IsQueued && updates.size() == 1) lobbyManager->StartQueue();
      })
      .Detach();
  lobbyManager->OnMatchFound
      .Add([this](const LobbyMessage& message) {
        ConnectionSettings& s = *BattleManager::ConnectionSettings();
        s.CaptainID = DataManager::SelectedCaptainID();
        // Must be read before Close() below, which forgets the current lobby and makes
        // CurrentLobby() null.
        s.QueueType = lobbyManager->CurrentLobby()->QueueType();
        s.MatchID = message.matchId;
        s.MatchURL = ConnectionSettings::GetURLFromServerInfo(*message.serverInfo);
        lobbyManager->Close();
        BattleManager::Engine()->ConnectToMatch(s);
      })
      .Detach();
  lobbyManager->GetLobbyAndCreate(settings, [this](const std::string& e) { failures.push_back(e); });

  ASSERT_TRUE(StepUntil([&] { return MatchFrames().size() == 1; }));
  EXPECT_TRUE(failures.empty());
  // Versions matched: no catalogue reload.
  EXPECT_EQ(RequestsTo("/api/match/which-lobby"), 1);
  EXPECT_EQ(RequestsTo("/api/public/get-units"), 0);
  // The port comes from the "domain" text, not from the "port": 1 beside it, and the scheme is wss
  // although the reply says "secure": false. The path "/lobby/{0}" ends in the encoded token.
  EXPECT_EQ(settings.LobbyURL,
            "wss://127.0.0.1:" + std::to_string(server.Port(Endpoint::Tls)) + "/lobby/" + kEncodedToken);
  EXPECT_EQ(LobbyFrames(), (std::vector<std::string>{
                               R"({"cmd":"lobby-create","userId":"u-42","captainId":"ordrugg_one","mode":"bots"})",
                               R"({"cmd":"lobby-queue-start","lobbyId":"L1","mode":"bots"})"}));
  // One update answers the create and one the queue start; the ready message adds none.
  ASSERT_EQ(updates.size(), 2u);
  EXPECT_EQ(updates[0].Users.at(0).Name, "Ann");
  EXPECT_TRUE(updates[1].IsQueued);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(lobbyManager->MatchID, "m-77");
  EXPECT_EQ(MatchFrames().at(0), R"({"cmd":"connect","gameId":"m-77","userId":"u-42"})");
  // Closed by the hand-off.
  EXPECT_EQ(lobbyManager->CurrentLobby(), nullptr);
  EXPECT_FALSE(lobbyManager->LobbyIsactive);
  EXPECT_EQ(lobbyManager->Service(), nullptr);
  // A token sent without encoding would miss the exact route and land on a refusing wildcard, so
  // zero refusals show that both sockets used the encoded form.
  EXPECT_EQ(RefusedUpgrades(server), 0);
}

TEST_F(LobbyManagerNetTest, VersionMismatchReloadsTheCatalogueOnceThenCreates) {
  // The server says 1.19; the reload brings 1.18: the lobby is created all the same.
  Start(Script("1.19"));
  ConnectionSettings settings;
  lobbyManager->GetLobbyAndCreate(settings, [this](const std::string& e) { failures.push_back(e); });
  ASSERT_TRUE(StepUntil([&] { return updates.size() == 1; }));
  // One request only: 1.18 still differs from 1.19, and a second comparison after the reload would
  // have asked again.
  EXPECT_EQ(RequestsTo("/api/public/get-units"), 1);
  // The client started at 17 and took 18 from the reloaded catalogue.
  EXPECT_EQ(Config::CONTENT_INFO_VERSION_MINOR, 18);
  ASSERT_NE(army.GetUnitFromTypeID(1), nullptr);
  EXPECT_EQ(LobbyFrames().size(), 1u);
  EXPECT_TRUE(failures.empty());
}

TEST_F(LobbyManagerNetTest, FailedLookUpOrReloadReachesTheFailureCallback) {
  // The first three cases fail in the look-up: an error text, a status 500 and a domain with a
  // path and a query in it. The last passes the look-up, but 1.30 differs from 1.17 and the reload
  // it needs answers 500.
  const struct {
    const char* name;
    std::string script;
  } cases[] = {
      {"which-lobby error", Script("1.17", R"({"method": "POST", "path": "/api/match/which-lobby",
                                              "json": {"error": "maintenance"}})")},
      {"which-lobby down", Script("1.17", R"({"method": "POST", "path": "/api/match/which-lobby", "status": 500,
                                             "body": "down"})")},
      {"bad domain", Script("1.17", R"({"method": "POST", "path": "/api/match/which-lobby",
                                       "json": {"data": {"domain": "evil.example/steal?", "path": "/{0}",
                                                         "version": "1.17"}}})")},
      {"reload down", Script("1.30", R"({"method": "POST", "path": "/api/public/get-units", "status": 500,
                                        "body": "down"})")},
  };
  // The server is started once; each case then swaps the script on the running server.
  Start(Script("1.17"));
  for (const auto& c : cases) {
    failures.clear();
    std::string error;
    ASSERT_TRUE(server.SetTranscript(c.script, &error)) << error;
    // Records of the previous case would otherwise count in the checks below.
    server.ClearRecords();
    ConnectionSettings settings;
    lobbyManager->GetLobbyAndCreate(settings, [this](const std::string& e) { failures.push_back(e); });
    ASSERT_TRUE(StepUntil([&] { return !failures.empty(); })) << c.name;
    // One failure must give exactly one callback, although several layers can report it.
    EXPECT_EQ(failures.size(), 1u) << c.name;
    EXPECT_EQ(lobbyManager->Service(), nullptr) << c.name;
    // The address is written only after all checks, so it is still empty in each case.
    EXPECT_TRUE(settings.LobbyURL.empty()) << c.name;
    EXPECT_EQ(Opens(server), 0) << c.name;
  }
}

TEST_F(LobbyManagerNetTest, ErrorsClosedAndUnknownMessagesOneFramePerMessage) {
  Start(Script("1.17"));
  ConnectionSettings settings;
  lobbyManager->GetLobbyAndCreate(settings);
  ASSERT_TRUE(StepUntil([&] { return updates.size() == 1; }));
  // Queued on the socket's thread together; handled one per frame, in order.
  server.WsSend(R"({"action":"lobby-update","lobby":{"Id":"L1","mode":"casual"},"err":"slow down"})");
  server.WsSend(R"({"action":"lobby-closed","err":"host left"})");
  server.WsSend(R"({"action":"lobby-closed"})");
  server.WsSend(R"({"action":"lobby-dance","err":""})");
  server.WsSend(R"({"action":"lobby-dance","err":"odd"})");
  server.WsSend(R"(not json at all)");
  server.WsSend(R"({"action":"lobby-ready","matchId":"m-1"})");
  server.WsSend(R"({"action":"lobby-ready","matchId":"m-2","server":{"domain":"x.example@evil","path":"/{0}"}})");
  // Taken once and used across the frames below; this holds because the service stays open for the
  // whole test.
  auto* queue = lobbyManager->IncomingMessages();
  ASSERT_NE(queue, nullptr);
  // Wait without frames, so nothing is taken from the queue meanwhile.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  // Ends as soon as five messages are there or the time is up; in the second case the ASSERT below
  // fails the test.
  while (queue->Size() < 5 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  // Eight were sent and three never reach the queue: the "lobby-closed" without an error, the
  // "lobby-dance" with an empty one and the text that is not JSON. That leaves five.
  ASSERT_EQ(queue->Size(), 5u);
  harness.StepFrame();
  // One frame takes one message, so 5 becomes 4.
  EXPECT_EQ(queue->Size(), 4u);
  ASSERT_EQ(updates.size(), 2u);
  EXPECT_EQ(updates[1].mode, "casual");
  // The first message held both a lobby and an error, so the same frame gave an update and an
  // error text.
  EXPECT_EQ(errors, (std::vector<std::string>{"slow down"}));
  harness.StepFrames(4);
  EXPECT_EQ(queue->Size(), 0u);
  // "slow down", "host left" and "odd" make three; the two ready messages add the
  // unreachable-server text once each.
  ASSERT_EQ(errors.size(), 5u);
  EXPECT_EQ(errors[1], "host left");
  EXPECT_EQ(errors[2], "odd");
  // Neither ready message had a usable match server: reported, no match found.
  EXPECT_TRUE(found.empty());
  // "lobby-closed" only passes its error on; it does not clear the current lobby.
  EXPECT_NE(lobbyManager->CurrentLobby(), nullptr);
  EXPECT_EQ(updates.size(), 2u);
}

// The script has no answer to "lobby-join", so no update comes and the current lobby stays null. A
// ready message must still be reported, because ConnectToMatch marks the lobby only if there is
// one.
TEST_F(LobbyManagerNetTest, ReadyWithoutACurrentLobbyStillFindsTheMatch) {
  Start(Script("1.17"));
  ConnectionSettings settings;
  settings.LobbyID = "JOIN1";
  lobbyManager->Join(settings);
  ASSERT_TRUE(StepUntil([&] { return LobbyFrames().size() == 1; }));
  EXPECT_EQ(LobbyFrames()[0], R"({"cmd":"lobby-join","lobbyId":"JOIN1","userId":"u-42","captainId":"ordrugg_one"})");
  EXPECT_EQ(lobbyManager->CurrentLobby(), nullptr);
  // Nothing has to listen at this address: the manager checks its form and raises OnMatchFound,
  // and connecting is left to the listener, which here only records.
  server.WsSend(R"({"action":"lobby-ready","matchId":"m-5","server":{"domain":"127.0.0.1:1","path":"/m/{0}"}})");
  ASSERT_TRUE(StepUntil([&] { return found.size() == 1; }));
  EXPECT_EQ(lobbyManager->MatchID, "m-5");
}

TEST_F(LobbyManagerNetTest, CaptainChangeReachesTheCurrentLobby) {
  Start(Script("1.17"));
  army.ReadCatalogue(engine::Json::Parse(R"({"data":{"captains":[{"type":"elowick","health":1}]}})"));
  ConnectionSettings settings;
  // The running client's composition root makes the lobby manager the captain's target.
  engine::testing::ScopedLink<ILobbyCaptainSink> target(lobbyManager);
  // No lobby yet: nothing is sent.
  DataManager::SetSelectedCaptain(Captain::CaptainType::ELOWICK);
  lobbyManager->GetLobbyAndCreate(settings);
  ASSERT_TRUE(StepUntil([&] { return updates.size() == 1; }));
  // The captain was set to another one before the lobby existed, so this is a real change and must
  // reach the server.
  DataManager::SelectedCaptainID("ordrugg_one");
  // The first frame is the create, the second the captain change. The earlier change, made without
  // a lobby, added none.
  ASSERT_TRUE(StepUntil([&] { return LobbyFrames().size() == 2; }));
  EXPECT_EQ(LobbyFrames()[1],
            R"({"cmd":"lobby-update-user","lobbyId":"L1","userId":"u-42","captainId":"ordrugg_one"})");
  lobbyManager->Close();
  // Closed: commands send nothing.
  lobbyManager->StartQueue();
  DataManager::SelectedCaptainID("elowick");
  // Gives a frame sent by mistake time to arrive; the count must stay at the two from before the
  // close.
  harness.StepFrames(10);
  EXPECT_EQ(LobbyFrames().size(), 2u);
}

TEST_F(LobbyManagerNetTest, ALobbySocketGoneSilentWhileQueuedTellsThePlayerAndLeavesTheQueue) {
  // Short enough that the silent server is soon taken for a dropped connection. TearDown resets
  // the network settings.
  engine::NetSettings::SetWebSocketIdleTimeout(std::chrono::milliseconds(600));
  // The server takes the queue start, says so, and then hears and answers nothing more.
  std::string script = Replace(Script("1.17"), R"({"send": {"action": "lobby-ready", "matchId": "m-77",
                    "server": {"domain": "${HOST}:${HTTPS_PORT}", "path": "/match/{0}", "version": "1.17"}}})",
                               R"({"silent": true})");
  // Replace changes nothing when the text is not found. Without this check the server would still
  // send the ready message and the test would no longer cover silence.
  ASSERT_NE(script, Script("1.17"));
  Start(script);
  int lost = 0;
  lobbyManager->OnQueueLost.Add([&] { ++lost; }).Detach();
  lobbyManager->OnLobbyUpdated
      .Add([this](const Lobby& lobby) {
        // Losing the queue does not raise OnLobbyUpdated, so this listener does not start a new
        // search by itself.
        if (!lobby.IsQueued && updates.size() == 1) lobbyManager->StartQueue();
      })
      .Detach();
  ConnectionSettings& settings = *BattleManager::ConnectionSettings();
  settings.QueueType = ConnectionSettings::Type::BOTS;
  lobbyManager->GetLobbyAndCreate(settings, [this](const std::string& e) { failures.push_back(e); });
  // The search must be running first, since a drop outside the queue is ignored.
  ASSERT_TRUE(StepUntil([&] { return lobbyManager->CurrentLobby() && lobbyManager->CurrentLobby()->IsQueued; }));
  ASSERT_TRUE(StepUntil([&] { return lost > 0; }, std::chrono::seconds(45)));
  // The flag is cleared when it is read, so one drop gives one event.
  EXPECT_EQ(lost, 1);
  ASSERT_NE(lobbyManager->CurrentLobby(), nullptr);
  // The lobby itself is kept after the drop; only its queued state is taken back.
  EXPECT_FALSE(lobbyManager->CurrentLobby()->IsQueued);
  EXPECT_EQ(errors, std::vector<std::string>{LobbyManager::QUEUE_LOST_MESSAGE});
  EXPECT_TRUE(found.empty());
}

TEST_F(LobbyManagerNetTest, ClosingTheLobbyWhileQueuedIsNoLostQueue) {
  Start(Script("1.17"));
  int lost = 0;
  lobbyManager->OnQueueLost.Add([&] { ++lost; }).Detach();
  ConnectionSettings& settings = *BattleManager::ConnectionSettings();
  settings.QueueType = ConnectionSettings::Type::BOTS;
  lobbyManager->OnLobbyUpdated
      .Add([this](const Lobby& lobby) {
        // Closes the lobby from inside the update event, while the manager is still handling that
        // message. The first update starts the search, the second reports it and triggers the
        // close.
        if (lobby.IsQueued)
          lobbyManager->Close();
        else if (updates.size() == 1)
          lobbyManager->StartQueue();
      })
      .Detach();
  lobbyManager->GetLobbyAndCreate(settings, [this](const std::string& e) { failures.push_back(e); });
  ASSERT_TRUE(StepUntil([&] { return updates.size() >= 2; }));
  // A check that something does not happen: the wait must run out. The close forgets the lobby, so
  // even a late drop would find no search to report.
  EXPECT_FALSE(StepUntil([&] { return lost > 0; }, std::chrono::seconds(2)));
  EXPECT_EQ(lost, 0);
  // A close the player asked for must not show the message about a lost connection either.
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace Skarnvald
