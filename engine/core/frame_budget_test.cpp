#include "engine/core/frame_budget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Runs pieces of the given costs under one frame's budget on a clock that only the pieces
// advance; how many of them ran.
int PiecesRun(double budgetMs, const std::vector<double>& costs) {
  double now = 1000;
  FrameBudget budget(budgetMs, [&now] { return now; });
  int ran = 0;
  for (double cost : costs) {
    if (!budget.TryStart()) break;
    now += cost;
    ++ran;
  }
  EXPECT_EQ(budget.started(), ran);
  return ran;
}

TEST(FrameBudget, PiecesStartWhileTheBudgetLastsAndTheFirstAlwaysStarts) {
  struct Case {
    std::string name;
    double budgetMs;
    std::vector<double> costs;
    int ran;
  } cases[] = {
      {"nothing to do", 4, {}, 0},
      {"all fit", 4, {1, 1, 1}, 3},
      {"the piece that reaches the budget is the last", 4, {1, 1, 2, 1, 1}, 3},
      {"one that starts under the budget may end past it", 4, {3, 3, 1}, 2},
      {"a piece dearer than the budget still runs, alone", 4, {30, 1, 1}, 1},
      {"free pieces all run", 4, std::vector<double>(100, 0.0), 100},
      {"no budget: everything runs", 0, {30, 30, 30, 30}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PiecesRun(c.budgetMs, c.costs), c.ran);
  }
}

TEST(FrameBudget, SpentTimeCountsFromTheFirstPiece) {
  double now = 50;
  FrameBudget budget(10, [&now] { return now; });
  EXPECT_DOUBLE_EQ(budget.spentMs(), 0);
  now = 60;  // before the first piece: not the budget's time
  ASSERT_TRUE(budget.TryStart());
  now = 64;
  EXPECT_DOUBLE_EQ(budget.spentMs(), 4);
  EXPECT_TRUE(budget.unlimited() == false);
  EXPECT_TRUE(FrameBudget(0).unlimited());
}

}  // namespace
}  // namespace engine
