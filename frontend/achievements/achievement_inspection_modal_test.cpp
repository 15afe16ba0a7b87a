/*
 * Tests the dialog's two pure text helpers through tables of cases, without building a dialog or
 * any widgets.
 */
#include "frontend/achievements/achievement_inspection_modal.h"

#include <gtest/gtest.h>

namespace Skarnvald {
namespace {

// The parameters follow the order current, goal, reached, max. The tier is derived from the last
// two, but ProgressText does not read it.
Achievement Make(int current, int goal, int reached, int max) {
  Achievement a;
  a.Type = AchievementType::VETERAN;
  a.CurrentValue = current;
  a.GoalValue = goal;
  a.ReachedLevel = reached;
  a.MaxLevel = max;
  a.TierLevel = max - reached;
  return a;
}

TEST(AchievementInspection, ProgressShowsOnlyWhileLevelsAndTheGoalRemain) {
  struct Case {
    const char* name;
    Achievement ach;
    const char* text;
  };
  // The last row has levels left (1 of 3) but its goal met (10 of 10), so only the value test can
  // empty the text. In the 120 of 100 row both tests apply.
  const Case cases[] = {
      {"under way", Make(40, 100, 1, 3), "40/100"},
      {"not yet reached", Make(0, 10, 0, 3), "0/10"},
      {"all levels reached", Make(100, 100, 3, 3), ""},
      {"all levels reached, counted further", Make(120, 100, 3, 3), ""},
      {"goal met, level not yet given", Make(10, 10, 1, 3), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AchievementInspection_Modal::ProgressText(c.ach), c.text);
  }
}

TEST(AchievementInspection, EveryGoalMarkerIsReplaced) {
  struct Case {
    const char* text;
    int goal;
    const char* expected;
  };
  // Adjacent markers check that the search resumes correctly after a replacement. The lower-case
  // row pins case sensitivity, and its goal of 0 must still be printed.
  const Case cases[] = {
      {"Win [X] matches.", 25, "Win 25 matches."},
      {"[X] of [X]", 3, "3 of 3"},
      {"[X][X]", 10, "1010"},
      {"No marker.", 7, "No marker."},
      {"[x] stays, [X] goes", 0, "[x] stays, 0 goes"},
      {"", 5, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(AchievementInspection_Modal::ReplaceGoal(c.text, c.goal), c.expected);
  }
}

}  // namespace
}  // namespace Skarnvald
