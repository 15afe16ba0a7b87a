/*
 * Checks the tab's two pure decisions, tile order and tile style, through its static functions, so
 * no nodes, templates or server are needed. Each test walks a table of named cases, and the trace
 * names the case that failed.
 */
#include "frontend/achievements/achievement_tab.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Skarnvald {
namespace {

using Style = PageElement_Achievement::DisplayStyle;

// The tier argument is the number of levels left, so 0 means completed, while reached is the
// number of levels gained. The defaults describe an achievement already begun, which lets the
// ordering cases leave both out.
Achievement Make(std::string id, int tier, float progress, int reached = 1, int current = 1) {
  Achievement a;
  a.AchievementTypeString = std::move(id);
  a.TierLevel = tier;
  a.PercentProgress = progress;
  a.ReachedLevel = reached;
  a.CurrentValue = current;
  return a;
}

// Reduces a list to its ids, so that order can be compared in one step and a failure prints
// readable names.
std::vector<std::string> Ids(const std::vector<Achievement>& list) {
  std::vector<std::string> out;
  for (const auto& a : list) out.push_back(a.AchievementTypeString);
  return out;
}

TEST(AchievementTab, OrdersByTierThenByProgressKeepingTheListOrderForTies) {
  struct Case {
    const char* name;
    std::vector<Achievement> list;
    std::vector<std::string> expected;
  };
  // The tie case puts the completed entry last in the input: it must move to the front while x, y
  // and z, equal in both keys, keep their places.
  const Case cases[] = {
      {"tiers 2, 0, 1 at equal progress",
       {Make("a", 2, 0.5f), Make("b", 0, 0.5f), Make("c", 1, 0.5f)},
       {"b", "c", "a"}},
      {"within a tier the further one first", {Make("low", 1, 0.3f), Make("high", 1, 0.9f)}, {"high", "low"}},
      {"ties keep their order",
       {Make("x", 3, 0.2f), Make("y", 3, 0.2f), Make("z", 3, 0.2f), Make("gold", 0, 1.0f)},
       {"gold", "x", "y", "z"}},
      {"empty", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Ids(AchievementTab::SortForTab(c.list)), c.expected);
  }
}

TEST(AchievementTab, DisplayStyleByReachAndTab) {
  struct Case {
    const char* name;
    Achievement ach;
    bool hiddenTab;
    Style style;
  };
  // Cases come largely in pairs that differ only in the tab, which shows where the flag matters:
  // current value 5 with nothing reached is HIDDEN in one and SHADED_WITH_BAR in the other, while
  // a completed entry looks the same in both.
  const Case cases[] = {
      {"unreached in the hidden tab", Make("h", 3, 0.5f, 0, 5), true, Style::HIDDEN},
      {"the same elsewhere, with progress", Make("h", 3, 0.5f, 0, 5), false, Style::SHADED_WITH_BAR},
      {"unreached without progress", Make("n", 3, 0.0f, 0, 0), false, Style::SHADED},
      {"unreached without progress, hidden tab", Make("n", 3, 0.0f, 0, 0), true, Style::HIDDEN},
      {"completed", Make("c", 0, 1.0f, 3, 9), false, Style::NO_PROGRESS_BAR},
      {"completed in the hidden tab", Make("c", 0, 1.0f, 3, 9), true, Style::NO_PROGRESS_BAR},
      {"reached, levels to go", Make("r", 1, 0.4f, 2, 4), false, Style::FULL},
      {"reached in the hidden tab", Make("r", 2, 0.4f, 1, 4), true, Style::FULL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AchievementTab::DisplayTypeIn(c.ach, c.hiddenTab), c.style);
  }
}

}  // namespace
}  // namespace Skarnvald
