#pragma once
// Helpers over single REST paths: the player's status for the main page and the
// match-end screen, and the name change.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/model/achievement.h"
#include "game/model/rank.h"

namespace Skarnvald {

class APIHelper {
 public:
  static constexpr const char* API_GET_STATUS = "user/get-status";

  struct GetStatusData {
    std::optional<std::vector<Achievement>> unclaimedAchievements;
    std::optional<Skarnvald::Rank> rank;

    // The rank changed against the signed-in user's, or an achievement waits to be shown.
    bool HasContentToShow() const;
  };

  // POST "user/get-status". OnComplete always gets a GetStatusData: filled from a
  // passing reply, empty after a failing reply or a failed call (nothing when the reply
  // was dropped as deprecated).
  static void GetStatus(std::function<void(const GetStatusData&)> OnComplete);

  // POST "settings/set-name" with "name". Only a reply with data and without error
  // renames the session user; anything else keeps the old name. OnComplete(true) on
  // a rename, (false) otherwise, also when the call failed.
  static void SetName(const std::string& name, std::function<void(bool renamed)> OnComplete);
};

}  // namespace Skarnvald
