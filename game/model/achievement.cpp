/*
 * Turns the server's JSON into Achievement values. The list reader hands each non-empty object to
 * the single reader, which copies the fields that are present, leaves the defaults for the rest,
 * and then derives tier and progress from what it read.
 */
#include "game/model/achievement.h"

#include "game/model/json_token.h"
#include "game/types/achievement_config.h"

namespace Skarnvald {

std::vector<Achievement> Achievement::AchievementsFromToken(const engine::Json& token) {
  std::vector<Achievement> list;
  for (const auto& element : token.Elements()) {
    if (element.IsObject() && JsonToken::HasValues(element)) list.push_back(AchievementFromToken(element));
  }
  return list;
}

Achievement Achievement::AchievementFromToken(const engine::Json& token) {
  Achievement a;
  if (auto v = token["type"]; v.NotNull()) {
    a.AchievementTypeString = v.GetString();
    a.Type = AchievementConfig::GetTypeFromString(a.AchievementTypeString);
  }
  if (auto v = token["current_value"]; v.NotNull()) a.CurrentValue = v.GetInt();
  if (auto v = token["goal_value"]; v.NotNull()) a.GoalValue = v.GetInt();
  if (auto v = token["current_level"]; v.NotNull()) a.CurrentLevel = v.GetInt();
  if (auto v = token["reached_level"]; v.NotNull()) a.ReachedLevel = v.GetInt();
  if (auto v = token["max_level"]; v.NotNull()) a.MaxLevel = v.GetInt();
  if (auto v = token["reached_time"]; v.NotNull()) a.UnlockTime = v.GetInt64();
  if (auto v = token["points"]; v.NotNull()) a.CompletionScore = v.GetInt();

  // The tier counts the levels still missing: 3 of 3 reached gives 0, 1 of 2 gives 1. A max level
  // of 0 keeps tier 0.
  if (a.MaxLevel != 0) {
    // A two-level achievement not yet reached shows the third (lowest) tier.
    a.TierLevel = (a.ReachedLevel == 0 && a.MaxLevel == 2) ? 3 : a.MaxLevel - a.ReachedLevel;
  }
  // Casting before the division keeps the fraction, so 3 of 4 gives 0.75. The result isn't capped
  // and passes 1 when the value exceeds a positive goal.
  if (a.GoalValue != 0) {
    a.PercentProgress = static_cast<float>(a.CurrentValue) / static_cast<float>(a.GoalValue);
  }
  return a;
}

}  // namespace Skarnvald
