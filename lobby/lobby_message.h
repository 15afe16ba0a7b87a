#pragma once
// One message received on the lobby socket.
#include <optional>
#include <string>
#include <string_view>

#include "engine/data/json.h"
#include "lobby/lobby.h"
#include "online/server_info.h"

namespace Skarnvald {

class LobbyMessage {
 public:
  enum class ActionTypes { UNKNOWN = 0, UPDATE = 1, LOBBY_READY = 2, LOBBY_CLOSED = 3 };

  std::optional<Skarnvald::Lobby> lobby;  // "lobby"
  std::optional<ServerInfo> serverInfo;   // "server", the match server of a "lobby-ready"
  std::string matchId;                    // "matchId"
  std::string action;                     // "action"
  std::string err;                        // "err": an error text for the player
  std::string fail;                       // "fail": read, not used

  ActionTypes Action() const { return ActionFromText(action); }
  static ActionTypes ActionFromText(std::string_view action);

  // Reads a received text frame. Nothing, with the reason in `error`, when the text is
  // not a JSON object.
  static std::optional<LobbyMessage> LobbyMessageFromText(std::string_view text, std::string* error = nullptr);
  static LobbyMessage LobbyMessageFromToken(const engine::Json& token);

  // Whether the lobby manager gets the message: an update, a "lobby-ready", or any
  // message that carries an error text.
  bool IsKept() const;
};

}  // namespace Skarnvald
