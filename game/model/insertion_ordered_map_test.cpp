/*
 * Exercises the map through string keys and int values: order and known keys, look-ups after
 * growth and erasure, then copying, moving and comparison. Keys reduces a map to its iteration
 * order so that order can be compared directly.
 */
#include "game/model/insertion_ordered_map.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Skarnvald {
namespace {

using Map = InsertionOrderedMap<std::string, int>;

std::vector<std::string> Keys(const Map& map) {
  std::vector<std::string> out;
  for (const auto& [key, value] : map) out.push_back(key);
  return out;
}

TEST(InsertionOrderedMapTest, IteratesFirstInsertedFirstAndKnownKeysKeepTheirPlace) {
  Map map;
  map.emplace("c", 1);
  map["a"] = 2;
  EXPECT_TRUE(map.try_emplace("b", 3).second);
  EXPECT_FALSE(map.emplace("c", 9).second);  // a known key keeps its value too
  map.insert_or_assign("a", 7);
  // Finds the existing entry, so 1 becomes 11 and "c" stays first.
  map["c"] += 10;
  EXPECT_EQ(Keys(map), (std::vector<std::string>{"c", "a", "b"}));
  EXPECT_EQ(map.at("c"), 11);
  EXPECT_EQ(map.at("a"), 7);
  EXPECT_EQ(map.size(), 3u);
}

TEST(InsertionOrderedMapTest, LookUpsFindEveryEntryAfterGrowthAndErase) {
  Map map;
  // Keys count down while values count up, so "k99" holds 0 and "k50" holds 49; a hundred inserts
  // also make the vector grow.
  for (int i = 0; i < 100; ++i) map.emplace("k" + std::to_string(99 - i), i);
  EXPECT_EQ(map.erase("k50"), 1u);
  EXPECT_EQ(map.erase("k50"), 0u);
  EXPECT_EQ(map.erase("absent"), 0u);
  ASSERT_EQ(map.size(), 99u);
  int expected = 0;
  for (const auto& [key, value] : map) {
    if (expected == 49) ++expected;  // "k50" was the 50th in
    EXPECT_EQ(value, expected) << key;
    ++expected;
  }
  // Looks up every key again, since erasing "k50" shifted the positions of the fifty entries
  // behind it.
  for (int i = 0; i < 100; ++i) {
    const std::string key = "k" + std::to_string(99 - i);
    if (i == 49) {
      EXPECT_EQ(map.find(key), map.end());
      EXPECT_EQ(map.count(key), 0u);
      EXPECT_THROW(map.at(key), std::out_of_range);
    } else {
      ASSERT_NE(map.find(key), map.end()) << key;
      EXPECT_EQ(map.find(key)->second, i);
      EXPECT_EQ(map.count(key), 1u);
    }
  }
  // A re-inserted key goes to the end.
  map.emplace("k50", -1);
  EXPECT_EQ(Keys(map).back(), "k50");
  EXPECT_EQ(map.find("k50")->second, -1);
}

TEST(InsertionOrderedMapTest, CopiesAreIndependentAndMovesLeaveTheSourceEmpty) {
  Map a{{"x", 1}, {"y", 2}};
  Map b;
  // Declared first and assigned afterwards, so this runs the assignment operator and not the copy
  // constructor.
  b = a;
  b["z"] = 3;
  b.at("x") = 5;
  EXPECT_EQ(Keys(a), (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(a.at("x"), 1);
  EXPECT_EQ(b.find("z")->second, 3);
  Map c = std::move(b);
  Map d;
  d = std::move(c);
  EXPECT_TRUE(c.empty());  // NOLINT(bugprone-use-after-move): the move clears it
  EXPECT_EQ(c.find("x"), c.end());
  EXPECT_EQ(Keys(d), (std::vector<std::string>{"x", "y", "z"}));
  EXPECT_EQ(d.at("x"), 5);
  EXPECT_FALSE(a == d);
  // Without "z" and with "x" back at 1, d holds the same pairs as a in the same order. Assigning
  // to the known "x" doesn't move it.
  d.erase("z");
  d["x"] = 1;
  EXPECT_TRUE(a == d);
}

}  // namespace
}  // namespace Skarnvald
