#pragma once
// A party lobby as the lobby server reports it: its id (the code friends type to join),
// members, queue mode and queue state.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/connection_settings.h"
#include "engine/data/json.h"
#include "lobby/lobby_user.h"

namespace Skarnvald {

class Lobby {
 public:
  std::string Id;
  std::vector<LobbyUser> Users;
  std::string mode;  // the queue type's wire name
  std::int32_t Size = 0;
  bool IsQueued = false;
  bool MatchFound = false;
  std::int64_t matchFoundAtUTC = 0;  // milliseconds since 1970-01-01 00:00 UTC
  std::int64_t queuedAtUTC = 0;

  using TimePoint = std::chrono::system_clock::time_point;
  TimePoint MatchFoundAtUTC() const { return TimePoint(std::chrono::milliseconds(matchFoundAtUTC)); }
  TimePoint QueuedAtUTC() const { return TimePoint(std::chrono::milliseconds(queuedAtUTC)); }

  // The queue type of `mode`; BOTS for an unknown text.
  ConnectionSettings::Type QueueType() const;

  // Members matched by name without regard to case; missing and null ones keep the
  // defaults (Users: empty), unknown ones are ignored.
  static Lobby LobbyFromToken(const engine::Json& token);
};

}  // namespace Skarnvald
