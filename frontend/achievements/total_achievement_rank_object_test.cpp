/*
 * Checks the number format and the timing of a count-up by stepping a headless harness in 0.01 s
 * frames. The badge is built by hand from two nodes, without a template.
 */
#include "frontend/achievements/total_achievement_rank_object.h"

#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "engine/testing/headless_harness.h"
#include "engine/ui/label.h"

namespace Skarnvald {
namespace {

TEST(TotalAchievementRankObject, NumbersWithGroupSeparators) {
  struct Case {
    long long value;
    const char* text;
  };
  const Case cases[] = {{0, "0"},          {999, "999"},           {1000, "1,000"},
                        {12345, "12,345"}, {1000000, "1,000,000"}, {-4321, "-4,321"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(TotalAchievementRankObject::FormatN0(c.value), c.text);
  }
}

TEST(TotalAchievementRankObject, ACountUpOfTwentyPointsLastsThreeSecondsAfterItsDelay) {
  engine::HeadlessHarness h(0.01f);
  engine::Node* badge = engine::Node::Create("Badge");
  engine::Node* text = engine::Node::Create("Label", badge);
  auto* label = text->AddComponent<engine::Label>();
  auto* rank = badge->AddComponent<TotalAchievementRankObject>();
  rank->rankLabel = label;
  // Setup writes the plain number, whereas the count-up adds separators, hence "1990" here and
  // "2,010" at the end.
  rank->Setup(1990);
  EXPECT_EQ(label->text(), "1990");

  // The rewards dialog counts through the badge's interface.
  IAchievementScoreBadge* counter = badge->GetComponent<IAchievementScoreBadge>();
  ASSERT_NE(counter, nullptr);
  counter->CountUpEvent(1990, 20, true);
  h.StepSeconds(0.1);
  EXPECT_EQ(label->text(), "1990") << "nothing moves during the delay";
  EXPECT_FLOAT_EQ(badge->localScale().x, 1.0f);
  // Adds up to 1.65 s: the delay plus half of 20 * 0.15 = 3 s.
  h.StepSeconds(0.15 + 1.5 - 0.1);  // half way
  EXPECT_GT(badge->localScale().x, 1.1f) << "the badge swells while counting";
  const std::string half = label->text();
  EXPECT_NE(half, "1990");
  EXPECT_NE(half, "2,010");
  h.StepSeconds(0.9);  // 0.15 s + 2.4 s in: not yet at the end
  EXPECT_NE(label->text(), "2,010");
  EXPECT_GT(badge->localScale().x, 1.3f);
  // Now 3.25 s in, 0.1 s after the count ended at 3.15 s, so the 0.3 s shrink is under way.
  h.StepSeconds(0.7);  // past 0.15 s + 3 s
  EXPECT_EQ(label->text(), "2,010");
  EXPECT_LT(badge->localScale().x, 1.5f) << "the swell has ended";
  // At 3.6 s the shrink, due to end at 3.45 s, is over.
  h.StepSeconds(0.35);
  EXPECT_FLOAT_EQ(badge->localScale().x, 1.0f) << "and shrinks back";
}

}  // namespace
}  // namespace Skarnvald
