/*
 * Checks how achievements are read from JSON: the derived tier and progress on small inline texts,
 * then field reading and the skipping of elements on a fixture file.
 */
#include "game/model/achievement.h"

#include <gtest/gtest.h>

#include "battle/test_fixtures.h"

namespace Skarnvald {
namespace {

TEST(Achievement, TierLevelFromLevels) {
  struct Case {
    int maxLevel, reachedLevel, tier;
  };
  // {2, 0} is the special case with tier 3, where the plain difference would give 2. {0, 2} shows
  // that a max level of 0 keeps tier 0 instead of going to -2.
  const Case cases[] = {
      {3, 0, 3}, {2, 0, 3}, {2, 1, 1}, {1, 0, 1}, {3, 3, 0}, {0, 0, 0}, {0, 2, 0},
  };
  for (const auto& c : cases) {
    std::string text =
        "{\"max_level\":" + std::to_string(c.maxLevel) + ",\"reached_level\":" + std::to_string(c.reachedLevel) + "}";
    EXPECT_EQ(Achievement::AchievementFromToken(engine::Json::Parse(text)).TierLevel, c.tier) << text;
  }
}

TEST(Achievement, PercentProgressGuardsZeroGoal) {
  auto a = Achievement::AchievementFromToken(engine::Json::Parse(R"({"current_value":3,"goal_value":4})"));
  EXPECT_FLOAT_EQ(a.PercentProgress, 0.75f);
  // A goal of 0 leaves the default progress instead of dividing by it.
  auto b = Achievement::AchievementFromToken(engine::Json::Parse(R"({"current_value":3,"goal_value":0})"));
  EXPECT_FLOAT_EQ(b.PercentProgress, 0.0f);
}

TEST(Achievement, ListSkipsNullEmptyAndPlainElements) {
  auto list = Achievement::AchievementsFromToken(testing::LoadFixture("achievements.json"));
  ASSERT_EQ(list.size(), 2u);

  const Achievement& a = list[0];
  EXPECT_EQ(a.AchievementTypeString, "class.wizard.acc");
  EXPECT_EQ(a.Type, AchievementType::WIZARD_COLLECTOR);
  EXPECT_EQ(a.CurrentValue, 3);
  EXPECT_EQ(a.GoalValue, 4);
  EXPECT_EQ(a.CurrentLevel, 1);
  EXPECT_EQ(a.ReachedLevel, 0);
  EXPECT_EQ(a.MaxLevel, 3);
  EXPECT_EQ(a.TierLevel, 3);
  EXPECT_EQ(a.UnlockTime, 1700000000123LL);
  EXPECT_EQ(a.CompletionScore, 25);

  // An unknown kind is kept in the list: its text survives while Type falls back to NONE.
  const Achievement& unknown = list[1];
  EXPECT_EQ(unknown.AchievementTypeString, "no_such_achievement");
  EXPECT_EQ(unknown.Type, AchievementType::NONE);
  EXPECT_EQ(unknown.TierLevel, 1);
  EXPECT_FLOAT_EQ(unknown.PercentProgress, 0.0f);
}

// Neither this object nor a default-made token holds an element that can be read as an
// achievement.
TEST(Achievement, NonArrayGivesEmptyList) {
  EXPECT_TRUE(Achievement::AchievementsFromToken(engine::Json::Parse(R"({"a":1})")).empty());
  EXPECT_TRUE(Achievement::AchievementsFromToken(engine::Json()).empty());
}

}  // namespace
}  // namespace Skarnvald
