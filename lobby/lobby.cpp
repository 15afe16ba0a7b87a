/*
 * Builds a Lobby from the server's JSON one optional member at a time, and turns its mode text
 * into a queue type on request.
 */
#include "lobby/lobby.h"

namespace Skarnvald {

ConnectionSettings::Type Lobby::QueueType() const { return ConnectionSettings::GetTypeFromString(mode); }

Lobby Lobby::LobbyFromToken(const engine::Json& token) {
  Lobby lobby;
  // The null test comes before the typed read, so a default is overwritten only by a value that is
  // really there.
  if (auto v = LobbyMember(token, "Id"); v.NotNull()) lobby.Id = v.GetString();
  if (auto v = LobbyMember(token, "Users"); v.NotNull()) lobby.Users = LobbyUser::LobbyUsersFromToken(v);
  if (auto v = LobbyMember(token, "mode"); v.NotNull()) lobby.mode = v.GetString();
  if (auto v = LobbyMember(token, "Size"); v.NotNull()) lobby.Size = v.GetInt();
  if (auto v = LobbyMember(token, "IsQueued"); v.NotNull()) lobby.IsQueued = v.GetBool();
  if (auto v = LobbyMember(token, "MatchFound"); v.NotNull()) lobby.MatchFound = v.GetBool();
  if (auto v = LobbyMember(token, "matchFoundAtUTC"); v.NotNull()) lobby.matchFoundAtUTC = v.GetInt64();
  if (auto v = LobbyMember(token, "queuedAtUTC"); v.NotNull()) lobby.queuedAtUTC = v.GetInt64();
  return lobby;
}

}  // namespace Skarnvald
