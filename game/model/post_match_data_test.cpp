/*
 * Checks that standings keep the order of the message and that an absent list is told apart from
 * an empty one.
 */
#include "game/model/post_match_data.h"

#include <gtest/gtest.h>

#include "battle/test_fixtures.h"

namespace Skarnvald {
namespace {

TEST(PostMatchData, ReadsStandingsInOrderSkippingNull) {
  auto d = PostMatchData::PostMatchDataFromToken(testing::LoadFixture("status.json"));
  ASSERT_TRUE(d.Players.has_value());
  // ASSERT leaves the test on a wrong size, so the indexing below cannot run past the end.
  ASSERT_EQ(d.Players->size(), 3u);
  EXPECT_EQ((*d.Players)[0]->Stats.ID, "a");
  EXPECT_EQ((*d.Players)[1]->Stats.Place, 2);
  EXPECT_EQ((*d.Players)[2]->Stats.ID, "c");
  ASSERT_EQ((*d.Players)[2]->Stats.PostMatchUnits.size(), 1u);
  EXPECT_TRUE((*d.Players)[2]->Stats.PostMatchUnits[0]->StartOffBoard);
}

TEST(PostMatchData, MissingStatusOrPlayersIsAbsent) {
  for (const char* text : {R"({"action":"status"})", R"({"statusData":{}})", R"({"statusData":null})",
                           R"({"statusData":{"players":null}})", "null"}) {
    // The case text goes into the message because the loop reports one line for all five.
    EXPECT_FALSE(PostMatchData::PostMatchDataFromToken(engine::Json::Parse(text)).Players.has_value()) << text;
  }
  auto d = PostMatchData::PostMatchDataFromToken(engine::Json::Parse(R"({"statusData":{"players":[]}})"));
  ASSERT_TRUE(d.Players.has_value());
  EXPECT_TRUE(d.Players->empty());
}

}  // namespace
}  // namespace Skarnvald
