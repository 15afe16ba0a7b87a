/*
 * Reads lobby users from JSON with member names matched in any ASCII case. LobbyUsersFromToken
 * walks the array and hands its objects to LobbyUserFromToken, which looks up its fields through
 * LobbyMember.
 */
#include "lobby/lobby_user.h"

#include <cctype>

namespace Skarnvald {

engine::Json LobbyMember(const engine::Json& object, std::string_view name) {
  if (!object.IsObject()) return {};
  // The exact spelling wins over an earlier member that differs in case: for "Id",
  // {"ID":"a","Id":"b"} gives "b".
  if (auto exact = object[name]; !exact.IsMissing()) return exact;
  engine::Json found;
  bool have = false;
  object.ForEachMember([&](std::string_view key, const engine::Json& value) {
    // The walk goes on after a match, so this flag keeps the first one from being overwritten.
    if (have || key.size() != name.size()) return;
    for (std::size_t i = 0; i < key.size(); ++i) {
      // The casts matter because tolower is undefined for negative char values, which non-ASCII
      // bytes can be.
      if (std::tolower(static_cast<unsigned char>(key[i])) != std::tolower(static_cast<unsigned char>(name[i]))) return;
    }
    found = value;
    have = true;
  });
  return found;
}

LobbyUser LobbyUser::LobbyUserFromToken(const engine::Json& token) {
  LobbyUser user;
  if (auto v = LobbyMember(token, "Id"); v.NotNull()) user.Id = v.GetString();
  if (auto v = LobbyMember(token, "Name"); v.NotNull()) user.Name = v.GetString();
  if (auto v = LobbyMember(token, "admin"); v.NotNull()) user.admin = v.GetBool();
  if (auto v = LobbyMember(token, "matchAccepted"); v.NotNull()) user.matchAccepted = v.GetBool();
  if (auto v = LobbyMember(token, "captainType"); v.NotNull()) user.captainType = v.GetString();
  return user;
}

std::vector<LobbyUser> LobbyUser::LobbyUsersFromToken(const engine::Json& token) {
  std::vector<LobbyUser> users;
  token.ForEachElement([&](const engine::Json& element) {
    if (element.IsObject()) users.push_back(LobbyUserFromToken(element));
  });
  return users;
}

}  // namespace Skarnvald
