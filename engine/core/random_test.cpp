/*
 * Checks that a seed fixes the sequence and that the int and float ranges keep to their bounds.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace engine {
namespace {

TEST(Random, SameSeedSameSequence) {
  Random a(7), b(7), c(8);
  std::vector<int> sa, sb, sc;
  for (int i = 0; i < 20; ++i) {
    sa.push_back(a.Range(0, 1000));
    sb.push_back(b.Range(0, 1000));
    sc.push_back(c.Range(0, 1000));
  }
  EXPECT_EQ(sa, sb);
  EXPECT_NE(sa, sc);
  // Seeding again restarts from the first draw, whatever was drawn before.
  a.Seed(7);
  EXPECT_EQ(a.Range(0, 1000), sa[0]);
}

TEST(Random, RangesStayInBoundsAndReachEveryValue) {
  struct Case {
    int min, max;
  };
  Random r(1);
  // The last case spans the whole int range, where a 32-bit subtraction would overflow. Its
  // minimum is written as a difference because 2147483648 doesn't fit an int.
  for (const Case c : {Case{0, 1}, Case{-3, 3}, Case{5, 9}, Case{-2147483647 - 1, 2147483647}}) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      int v = r.Range(c.min, c.max);
      ASSERT_GE(v, c.min);
      ASSERT_LT(v, c.max);
      seen.insert(v);
    }
    // Reaching every value can be expected only of the small spans, at most 6 values here for 2000
    // draws.
    if (static_cast<long long>(c.max) - c.min <= 10) {
      EXPECT_EQ(seen.size(), static_cast<size_t>(c.max - c.min));
    }
  }
  EXPECT_EQ(r.Range(4, 4), 4);  // empty range gives min
  EXPECT_EQ(r.Range(4, 2), 4);
  for (int i = 0; i < 2000; ++i) {
    float f = r.Range(-1.5f, 2.5f);
    ASSERT_GE(f, -1.5f);
    ASSERT_LE(f, 2.5f);
    float v = r.value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
  }
}

}  // namespace
}  // namespace engine
