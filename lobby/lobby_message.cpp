/*
 * Turns a received text frame into a message in two steps: LobbyMessageFromText parses the text
 * and turns away what is not an object, then LobbyMessageFromToken copies the members it finds.
 * The action is stored as text and mapped to its enum value on request, which IsKept relies on.
 */
#include "lobby/lobby_message.h"

namespace Skarnvald {

LobbyMessage::ActionTypes LobbyMessage::ActionFromText(std::string_view action) {
  // The value must match in exact case, unlike member names: "LOBBY-UPDATE" gives UNKNOWN, and so
  // does an empty action.
  if (action == "lobby-update") return ActionTypes::UPDATE;
  if (action == "lobby-ready") return ActionTypes::LOBBY_READY;
  if (action == "lobby-closed") return ActionTypes::LOBBY_CLOSED;
  return ActionTypes::UNKNOWN;
}

LobbyMessage LobbyMessage::LobbyMessageFromToken(const engine::Json& token) {
  LobbyMessage message;
  // A lobby that is null or of another type leaves the optional empty, just like an absent one.
  if (auto v = LobbyMember(token, "lobby"); v.IsObject()) message.lobby = Lobby::LobbyFromToken(v);
  if (auto v = LobbyMember(token, "server"); v.IsObject()) message.serverInfo = ServerInfo::ServerInfoFromToken(v);
  if (auto v = LobbyMember(token, "matchId"); v.NotNull()) message.matchId = v.GetString();
  if (auto v = LobbyMember(token, "action"); v.NotNull()) message.action = v.GetString();
  if (auto v = LobbyMember(token, "err"); v.NotNull()) message.err = v.GetString();
  if (auto v = LobbyMember(token, "fail"); v.NotNull()) message.fail = v.GetString();
  return message;
}

std::optional<LobbyMessage> LobbyMessage::LobbyMessageFromText(std::string_view text, std::string* error) {
  std::string parseError;
  engine::Json token = engine::Json::Parse(text, &parseError);
  if (token.IsMissing()) {
    if (error) *error = parseError.empty() ? "not JSON" : parseError;
    return std::nullopt;
  }
  if (!token.IsObject()) {
    if (error) *error = "not a JSON object";
    return std::nullopt;
  }
  return LobbyMessageFromToken(token);
}

// An error text is enough whatever the action: "lobby-closed" with err "host left" is kept,
// without it dropped.
bool LobbyMessage::IsKept() const {
  const ActionTypes kind = Action();
  return kind == ActionTypes::UPDATE || kind == ActionTypes::LOBBY_READY || !err.empty();
}

}  // namespace Skarnvald
