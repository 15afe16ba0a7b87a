/*
 * Checks header parsing, the conversion from milliseconds to seconds and the unit map's rules for
 * duplicates, nulls and order, each on a fresh report.
 */
#include "game/model/battle_report.h"

#include <gtest/gtest.h>

namespace Skarnvald {
namespace {

TEST(BattleReport, HeaderSkipsNullPlayerIDs) {
  BattleReport r;
  // Skipping the null moves the later ids down, so p1 lands at index 0 and p2 at index 1.
  r.ReadHeader(engine::Json::Parse(R"({"id":"f1","time":31500,"players":[null,"p1","p2"]})"));
  EXPECT_EQ(r.BattleID, "f1");
  EXPECT_EQ(r.TimeDuration, 31500);
  EXPECT_EQ(r.PlayerIDs, (std::vector<std::string>{"p1", "p2"}));
}

TEST(BattleReport, TickTimeInSeconds) {
  BattleReport r;
  EXPECT_FLOAT_EQ(r.LastReportTickTimeInSeconds(), 0.0f);
  r.LastReportTickTime = 12250;
  EXPECT_FLOAT_EQ(r.LastReportTickTimeInSeconds(), 12.25f);
}

TEST(BattleReport, UnitMapKeepsFirstAndReadingOrder) {
  BattleReport r;
  auto a = std::make_shared<Unit>();
  auto b = std::make_shared<Unit>();
  auto dup = std::make_shared<Unit>();
  // "z" goes in before "a", so the order check at the end would fail if iteration sorted by id.
  EXPECT_TRUE(r.AllUnits.Add("z", a));
  EXPECT_TRUE(r.AllUnits.Add("a", b));
  EXPECT_FALSE(r.AllUnits.Add("z", dup));
  EXPECT_FALSE(r.AllUnits.Add("n", nullptr));
  ASSERT_EQ(r.AllUnits.size(), 2u);
  EXPECT_EQ(r.AllUnits.Find("z"), a);
  EXPECT_EQ(r.AllUnits.Find("missing"), nullptr);
  std::vector<std::string> order;
  for (const auto& [id, unit] : r.AllUnits) order.push_back(id);
  EXPECT_EQ(order, (std::vector<std::string>{"z", "a"}));
}

}  // namespace
}  // namespace Skarnvald
