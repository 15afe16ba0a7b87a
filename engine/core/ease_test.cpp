/*
 * Holds every curve to exact end values and clamping, then compares chosen curves with known
 * points inside the range, where rounding calls for a tolerance. The back and spring curves are
 * also checked for leaving the 0 to 1 range.
 */
#include "engine/core/ease.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace engine {
namespace {

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
  // kEaseCount is derived from Spring, so a curve added before Spring is covered here without a
  // change, while one added after it would be missed.
  for (int i = 0; i < kEaseCount; ++i) {
    const Ease e = static_cast<Ease>(i);
    EXPECT_EQ(Evaluate(e, 0.0f), 0.0f) << i;
    EXPECT_EQ(Evaluate(e, 1.0f), 1.0f) << i;
    EXPECT_EQ(Evaluate(e, -0.5f), 0.0f) << i;  // clamped outside 0..1
    EXPECT_EQ(Evaluate(e, 1.5f), 1.0f) << i;
  }
}

TEST(Ease, KnownMidpoints) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // The InOutQuad pair tests both sides of the join, and OutBounce at 1 / 2.75 is where its first
  // arc lands.
  const std::vector<Case> cases = {
      {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InOutQuad, 0.75f, 0.875f}, {Ease::InCubic, 0.5f, 0.125f},
      {Ease::InExpo, 0.5f, 0.03125f},     {Ease::OutExpo, 0.5f, 0.96875f},  {Ease::OutBounce, 1 / 2.75f, 1.0f},
      {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InOutSine, 0.5f, 0.5f},    {Ease::OutCirc, 0.5f, 0.8660254f},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease) << " at " << c.t;
  EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);  // back curves overshoot
  EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f);
}

TEST(Ease, SpringOvershootsThenSettles) {
  float peak = 0;
  // Samples 0.01 to 0.99, leaving out the ends, which Evaluate answers without running the curve.
  for (int i = 1; i < 100; ++i) peak = std::max(peak, Evaluate(Ease::Spring, i / 100.0f));
  EXPECT_GT(peak, 1.05f);  // a visible pop past the end value
  EXPECT_NEAR(Evaluate(Ease::Spring, 0.99f), 1.0f, 0.02f);
  EXPECT_GT(Evaluate(Ease::Spring, 0.1f), 0.1f);  // faster than linear at the start
}

}  // namespace
}  // namespace engine
