#pragma once
// One member of a party lobby, as the lobby server reports it.
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/json.h"

namespace Skarnvald {

class LobbyUser {
 public:
  std::string Id;
  std::string Name;
  bool admin = false;
  bool matchAccepted = false;
  std::string captainType;  // the member's captain, by string id

  // Members matched by name without regard to case; missing and null ones keep the
  // defaults, unknown ones are ignored.
  static LobbyUser LobbyUserFromToken(const engine::Json& token);
  // Object elements only, in order.
  static std::vector<LobbyUser> LobbyUsersFromToken(const engine::Json& token);
};

// The first member of `object` whose name equals `name` ignoring ASCII case; missing
// when there is none. The lobby records are matched this way.
engine::Json LobbyMember(const engine::Json& object, std::string_view name);

}  // namespace Skarnvald
