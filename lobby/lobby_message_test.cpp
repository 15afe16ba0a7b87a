/*
 * Checks the way from frame text to message. The first two tests go through
 * LobbyWSService::ReadMessage and look at what lands in the queue; the others call
 * LobbyMessageFromText directly and compare the parsed fields.
 */
#include "lobby/lobby_message.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/testing/log_capture.h"
#include "lobby/lobby_ws_service.h"

namespace Skarnvald {
namespace {

using Kind = LobbyMessage::ActionTypes;

// The table pairs the keep decision with the mapped action, because the two are independent:
// "lobby-closed" is recognised yet dropped, while an unknown action with a non-empty err is kept.
TEST(LobbyMessageTest, ReaderKeepsUpdatesReadiesAndErrorsOnly) {
  const struct {
    const char* text;
    bool kept;
    Kind kind;
  } cases[] = {
      {R"({"action":"lobby-update","lobby":{"Id":"L1"}})", true, Kind::UPDATE},
      {R"({"action":"lobby-update"})", true, Kind::UPDATE},
      {R"({"action":"lobby-ready","matchId":"m1"})", true, Kind::LOBBY_READY},
      {R"({"action":"lobby-closed"})", false, Kind::LOBBY_CLOSED},
      {R"({"action":"lobby-closed","err":"host left"})", true, Kind::LOBBY_CLOSED},
      {R"({"action":"party-time","err":""})", false, Kind::UNKNOWN},
      {R"({"action":"party-time","err":"no such lobby"})", true, Kind::UNKNOWN},
      {R"({"err":"full"})", true, Kind::UNKNOWN},
      {R"({"action":"LOBBY-UPDATE"})", false, Kind::UNKNOWN},
      {R"({})", false, Kind::UNKNOWN},
  };
  for (const auto& c : cases) {
    // A fresh queue for each case, so a size of 0 or 1 speaks for that frame alone.
    LobbyWSService::MessageQueue queue;
    LobbyWSService::ReadMessage(c.text, queue);
    ASSERT_EQ(queue.Size(), c.kept ? 1u : 0u) << c.text;
    if (c.kept) {
      EXPECT_EQ(queue.TryPop()->Action(), c.kind) << c.text;
    }
  }
}

// The frames cover both ways to fail: text that does not parse, such as the cut-off object, and
// valid JSON of another type, such as an array or a bare string.
TEST(LobbyMessageTest, FramesThatAreNotObjectsAreDroppedWithALogLine) {
  for (const char* text : {"not json", "[1,2]", "\"lobby-update\"", "", "{\"action\":"}) {
    engine::LogCapture log;
    LobbyWSService::MessageQueue queue;
    LobbyWSService::ReadMessage(text, queue);
    EXPECT_TRUE(queue.Empty()) << text;
    EXPECT_TRUE(log.Contains("LobbyWSService")) << text;
  }
}

// A null lobby does not make the message invalid, so whoever takes an update must test the
// optional before using it.
TEST(LobbyMessageTest, UpdateWithoutLobbyIsQueuedWithNoLobby) {
  auto message = LobbyMessage::LobbyMessageFromText(R"({"action":"lobby-update","lobby":null})");
  ASSERT_TRUE(message);
  EXPECT_FALSE(message->lobby);
  EXPECT_FALSE(message->serverInfo);
}

TEST(LobbyMessageTest, LobbyMembersMatchWithoutRegardToCase) {
  // The spelling differs on purpose from the names the readers ask for, such as "USERS",
  // "captaintype" and "matchFoundAtUTC". Some values have another type than their field: matchId
  // is a number and the second matchAccepted is a string.
  auto message = LobbyMessage::LobbyMessageFromText(R"({
    "action": "lobby-update", "matchId": 77,
    "lobby": {"id": "ABCD", "USERS": [{"id": "u1", "name": "Ann", "Admin": true, "captaintype": "ordrugg_one"},
                                       null, 3, {"Id": "u2", "matchAccepted": "true"}],
              "Mode": "ranked", "size": 4, "isQueued": true, "matchFoundAtUTC": 1700000000123,
              "QueuedAtUtc": 1700000000000, "extra": {"ignored": 1}}})");
  ASSERT_TRUE(message);
  // The number 77 arrives as text, since matchId is read with GetString.
  EXPECT_EQ(message->matchId, "77");
  ASSERT_TRUE(message->lobby);
  const Lobby& lobby = *message->lobby;
  EXPECT_EQ(lobby.Id, "ABCD");
  EXPECT_EQ(lobby.mode, "ranked");
  EXPECT_EQ(lobby.QueueType(), ConnectionSettings::Type::RANKED);
  EXPECT_EQ(lobby.Size, 4);
  EXPECT_TRUE(lobby.IsQueued);
  EXPECT_FALSE(lobby.MatchFound);
  EXPECT_EQ(lobby.matchFoundAtUTC, 1700000000123);
  EXPECT_EQ(lobby.queuedAtUTC, 1700000000000);
  // Going back to milliseconds shows that the time point keeps the final 123 ms and counts from
  // the Unix epoch.
  EXPECT_EQ(std::chrono::duration_cast<std::chrono::milliseconds>(lobby.MatchFoundAtUTC().time_since_epoch()).count(),
            1700000000123);
  // Four elements give two users: null and 3 are not objects and are skipped, so the user "u2"
  // moves up to index 1.
  ASSERT_EQ(lobby.Users.size(), 2u);
  EXPECT_EQ(lobby.Users[0].Id, "u1");
  EXPECT_EQ(lobby.Users[0].Name, "Ann");
  EXPECT_TRUE(lobby.Users[0].admin);
  EXPECT_EQ(lobby.Users[0].captainType, "ordrugg_one");
  EXPECT_EQ(lobby.Users[1].Id, "u2");
  EXPECT_TRUE(lobby.Users[1].matchAccepted);
  EXPECT_FALSE(lobby.Users[1].admin);
}

// Leaving out the user list is no error, and a mode text without a matching queue type, here
// "arena", falls back to BOTS.
TEST(LobbyMessageTest, AbsentUsersGiveAnEmptyListAndUnknownModeBots) {
  auto message = LobbyMessage::LobbyMessageFromText(R"({"action":"lobby-update","lobby":{"Id":"X","mode":"arena"}})");
  ASSERT_TRUE(message && message->lobby);
  EXPECT_TRUE(message->lobby->Users.empty());
  EXPECT_EQ(message->lobby->QueueType(), ConnectionSettings::Type::BOTS);
}

TEST(LobbyMessageTest, ReadyCarriesTheMatchServer) {
  auto message = LobbyMessage::LobbyMessageFromText(
      R"({"action":"lobby-ready","matchId":"m9","server":{"domain":"match.example:8443","secure":false,"port":8443,
          "path":"/match/{0}","version":"1.17"},"fail":"x"})");
  ASSERT_TRUE(message && message->serverInfo);
  // Domain keeps the port that is part of its text, while Port is filled from its own member.
  EXPECT_EQ(message->serverInfo->Domain, "match.example:8443");
  EXPECT_FALSE(message->serverInfo->IsSecure);
  EXPECT_EQ(message->serverInfo->Port, 8443);
  // The placeholder in the path comes through as it stands; parsing does not fill it in.
  EXPECT_EQ(message->serverInfo->Path, "/match/{0}");
  EXPECT_EQ(message->serverInfo->Version, "1.17");
  EXPECT_EQ(message->fail, "x");
}

}  // namespace
}  // namespace Skarnvald
