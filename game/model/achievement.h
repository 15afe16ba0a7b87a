#pragma once
// One achievement with its progress, from the achievements endpoints and from the
// featured achievements of a match's players.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/json.h"
#include "game/types/achievement_type.h"

namespace Skarnvald {

class Achievement {
 public:
  std::string AchievementTypeString;  // the server's id of the kind
  AchievementType Type = AchievementType::NONE;
  int CurrentValue = 0;
  int GoalValue = 0;
  int CurrentLevel = 0;
  int ReachedLevel = 0;
  int MaxLevel = 0;
  int TierLevel = 0;          // 0 gold, 1 silver, above copper
  float PercentProgress = 0;  // CurrentValue / GoalValue
  int CompletionScore = 0;
  std::int64_t UnlockTime = 0;  // 0 while not reached

  // Null, empty and non-object elements are skipped.
  static std::vector<Achievement> AchievementsFromToken(const engine::Json& token);
  static Achievement AchievementFromToken(const engine::Json& token);
};

}  // namespace Skarnvald
