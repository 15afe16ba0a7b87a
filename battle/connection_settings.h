#pragma once
// The match connection handed from the lobby to the battle socket: lobby and match
// addresses, match id, queue type and captain, plus the game settings a testing build
// sends when it creates a lobby. MatchURL carries the API token: never log it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Skarnvald {

class ServerInfo;

class ConnectionSettings {
 public:
  enum class Type { BOTS = 0, TUTORIAL = 1, CASUAL = 2, RANKED = 3 };

  struct Gold {
    std::int32_t start = 20;
    std::int32_t refreshShopCost = 1;
  };
  // Milliseconds.
  struct Timers {
    std::int32_t enter = 5000;
    std::int32_t start = 5000;
    std::int32_t buy = 10000;
    std::int32_t endRound = 1000;
    std::int32_t catchupStart = 2000;
    std::int32_t catchupPick = 5000;
    std::int32_t catchupPostPick = 1000;
    std::int32_t catchupEnd = 2000;
    std::int32_t catchupBotPick = 1000;
  };

  std::string LobbyURL;
  std::string MatchURL;  // wss:// only: a plain address is refused before connecting
  Type QueueType = Type::BOTS;
  std::string CaptainID;
  std::string MatchID;
  std::string LobbyID;
  std::int32_t startHealthOfAllPlayers = 10;
  std::int32_t intermissionRoundInterval = 10;
  Gold goldSettings;
  Timers timerSettings;
  std::string CustomUnitPool;

  // The wire name of a queue type ("bots", "tutorial", "casual", "ranked"); nothing for
  // other values.
  static std::optional<std::string_view> GetQueueTypeAsString(Type type);
  // The type of a wire name; any other text gives BOTS.
  static Type GetTypeFromString(std::string_view text);
  // "wss://" + domain + path with the session's API token, percent-encoded, in place of
  // "{0}". The address is always secure and carries no port of its own. An address
  // that the server text would bend (a domain that is more than a host and an optional
  // port, a path not starting with "/" or without exactly one "{0}") is refused: "" and
  // an error logged. The encoded token is registered with the log as a secret.
  static std::string GetURLFromServerInfo(const ServerInfo& serverInfo);
  // The "lobby-create" command text; the game settings and unit pool are added only in
  // testing mode.
  std::string GetLobbyCreateSettingsAsJson(const std::string& userId) const;
};

}  // namespace Skarnvald
