/*
 * Checks ConnectionSettings against literal expected strings: the queue type names, the match
 * address and the lobby-create text. DataManager is static state, so the fixture resets it before
 * and after each test; the address tests then store their own API token. Lobby tests choose
 * testing mode through a ScopedBattleHost, which provides its link for as long as the object
 * lives.
 */
#include "battle/connection_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "battle/testdata/fake_battle_host.h"
#include "engine/core/log.h"
#include "engine/testing/log_capture.h"
#include "online/data_manager.h"
#include "online/server_info.h"

namespace Skarnvald {
namespace {

using Type = ConnectionSettings::Type;

class ConnectionSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { DataManager::Reset(); }
  void TearDown() override { DataManager::Reset(); }
  // Leaves every field but the domain and path at its ServerInfo default; a test that needs others
  // sets them on the result.
  static ServerInfo Server(std::string domain, std::string path) {
    ServerInfo info;
    info.Domain = std::move(domain);
    info.Path = std::move(path);
    return info;
  }
};

TEST_F(ConnectionSettingsTest, WireNamesBothWays) {
  const struct {
    Type type;
    const char* name;
  } cases[] = {{Type::BOTS, "bots"}, {Type::TUTORIAL, "tutorial"}, {Type::CASUAL, "casual"}, {Type::RANKED, "ranked"}};
  for (const auto& c : cases) {
    EXPECT_EQ(ConnectionSettings::GetQueueTypeAsString(c.type), c.name);
    EXPECT_EQ(ConnectionSettings::GetTypeFromString(c.name), c.type);
  }
  // The cast makes a value outside the four enumerators, for which the optional must come back
  // empty.
  EXPECT_FALSE(ConnectionSettings::GetQueueTypeAsString(static_cast<Type>(9)));
  // Matching is exact: a capital letter, a trailing blank or empty text falls back to BOTS, so a
  // caller can't tell "bots" from unknown text.
  for (const char* other : {"", "Ranked", "ranked ", "arena"})
    EXPECT_EQ(ConnectionSettings::GetTypeFromString(other), Type::BOTS) << other;
}

TEST_F(ConnectionSettingsTest, AddressIsAlwaysWssWithTheEncodedToken) {
  DataManager::APIToken("a+b/c=d e");
  ServerInfo info = Server("lobby.example:9443", "/lobby/{0}/ws");
  info.IsSecure = false;
  info.Port = 1234;
  // In the token "+" becomes %2B, "/" %2F, "=" %3D and the blank %20. A raw slash would split the
  // token into two path segments.
  EXPECT_EQ(ConnectionSettings::GetURLFromServerInfo(info), "wss://lobby.example:9443/lobby/a%2Bb%2Fc%3Dd%20e/ws");
  // The encoded form is a secret of the log too.
  EXPECT_EQ(engine::Log::Redact("url /lobby/a%2Bb%2Fc%3Dd%20e/ws").find("a%2Bb"), std::string::npos);
}

TEST_F(ConnectionSettingsTest, ServerTextThatWouldBendTheAddressIsRefused) {
  // Holds only characters that percent-encoding leaves alone, so accepted rows can search for it
  // as it stands.
  DataManager::APIToken("secret-token");
  // The "[::1]:8443" row shows that colons inside brackets don't count as the port separator,
  // while "lobby.example:" fails for having no digits after its colon.
  const struct {
    const char* domain;
    const char* path;
    bool ok;
  } cases[] = {
      {"lobby.example", "/{0}", true},
      {"127.0.0.1:8443", "/lobby/{0}", true},
      {"[::1]:8443", "/l/{0}?v=1", true},
      {"evil.example/x", "/{0}", false},
      {"user@evil.example", "/{0}", false},
      {"wss://evil.example", "/{0}", false},
      {"lobby.example:", "/{0}", false},
      {"lobby.example:80a", "/{0}", false},
      {"", "/{0}", false},
      {"lobby example", "/{0}", false},
      {"lobby.example", "{0}", false},
      {"lobby.example", "//evil.example/{0}", false},
      {"lobby.example", "/lobby", false},
      {"lobby.example", "/{0}/{0}", false},
      {"lobby.example", "/a b/{0}", false},
      {"lobby.example", "/x#{0}", false},
  };
  for (const auto& c : cases) {
    // Made anew for each row, so the error count below belongs to that row alone.
    engine::LogCapture log;
    const std::string url = ConnectionSettings::GetURLFromServerInfo(Server(c.domain, c.path));
    if (c.ok) {
      // Searching backwards from position 0 can only match at the start, which makes this a prefix
      // check.
      EXPECT_EQ(url.rfind("wss://", 0), 0u) << c.domain << c.path;
      EXPECT_NE(url.find("secret-token"), std::string::npos) << c.domain << c.path;
    } else {
      EXPECT_EQ(url, "") << c.domain << " " << c.path;
      EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << c.domain << " " << c.path;
    }
  }
}

TEST_F(ConnectionSettingsTest, LobbyCreateOutsideTestingModeHoldsFourMembers) {
  ConnectionSettings settings;
  settings.CaptainID = "ordrugg_one";
  settings.QueueType = Type::CASUAL;
  // Set so that the comparison fails if the unit pool gets into the text outside testing mode.
  settings.CustomUnitPool = "1,2";
  EXPECT_EQ(settings.GetLobbyCreateSettingsAsJson("u-7"),
            R"({"cmd":"lobby-create","userId":"u-7","captainId":"ordrugg_one","mode":"casual"})");
  // The check above ran with no host link; this one has a host that answers false. Empty ids are
  // still written as "" rather than left out.
  testing::ScopedBattleHost host;  // not in testing mode
  EXPECT_EQ(ConnectionSettings().GetLobbyCreateSettingsAsJson(""),
            R"({"cmd":"lobby-create","userId":"","captainId":"","mode":"bots"})");
}

TEST_F(ConnectionSettingsTest, LobbyCreateInTestingModeAddsGameSettingsAndUnits) {
  testing::ScopedBattleHost host;
  host.host.testingMode = true;
  ConnectionSettings settings;
  settings.CaptainID = "c";
  // The one timer moved off its default (10000), so 7000 in the text shows that the members are
  // read.
  settings.timerSettings.buy = 7000;
  EXPECT_EQ(
      settings.GetLobbyCreateSettingsAsJson("u"),
      R"({"cmd":"lobby-create","userId":"u","captainId":"c","mode":"bots","gameSettings":{"gold":{"start":20,)"
      R"("refreshShopCost":1},"timers":{"enter":5000,"start":5000,"buy":7000,"endRound":1000,"catchupStart":2000,)"
      R"("catchupPick":5000,"catchupPostPick":1000,"catchupEnd":2000,"catchupBotPick":1000},)"
      R"("playerStartHealth":10,"catchupIntermissionRound":10},"units":""})");
  // A filled pool is wrapped in brackets and written as a JSON string with its quotes escaped; the
  // empty pool above stays "" without brackets.
  settings.CustomUnitPool = "{\"id\":3}";
  EXPECT_NE(settings.GetLobbyCreateSettingsAsJson("u").find(R"("units":"[{\"id\":3}]")"), std::string::npos);
}

}  // namespace
}  // namespace Skarnvald
