/*
 * Checks how Rank is read from JSON and how it compares with the rank held in DataManager.
 */
#include "game/model/rank.h"

#include <gtest/gtest.h>

#include "online/data_manager.h"

namespace Skarnvald {
namespace {

TEST(Rank, ReadsFieldsByNameAndIgnoresOthers) {
  Rank r = Rank::RankFromToken(
      engine::Json::Parse(R"({"elo_rank":7,"points":"12","rank":20,"season":4,"elo_points":null})"));
  // Fields follow declaration order: points from the string "12", rank 20, elo_points 0 from null,
  // and elo_rank 7.
  EXPECT_EQ(r, (Rank{12, 20, 0, 7}));
  EXPECT_TRUE(r.IsELO());
  EXPECT_FALSE(Rank{}.IsELO());
}

class RankChanged : public ::testing::Test {
 protected:
  // The stored user is shared by the whole process, so it is cleared before and after each test.
  void SetUp() override { DataManager::Reset(); }
  void TearDown() override { DataManager::Reset(); }
};

TEST_F(RankChanged, ComparesPointsAndRatingRankWithStoredRank) {
  DataManager::UserRank(Rank{40, 14, 900, 0});
  EXPECT_FALSE((Rank{40, 14, 900, 0}.HasRankChanged()));
  // The rating differs too, 950 against 900, and does not count either.
  EXPECT_FALSE((Rank{40, 13, 950, 0}.HasRankChanged()));  // rank number alone is no news
  EXPECT_TRUE((Rank{41, 14, 900, 0}.HasRankChanged()));
  EXPECT_TRUE((Rank{40, 14, 900, 5}.HasRankChanged()));  // became rated
}

TEST_F(RankChanged, StoredRankIsTheUsersRank) {
  User u;
  u.Rank = Rank{3, 29, 0, 0};
  DataManager::User(u);
  EXPECT_EQ(DataManager::UserRank(), u.Rank);
  EXPECT_TRUE((Rank{5, 29, 0, 0}.HasRankChanged()));
}

}  // namespace
}  // namespace Skarnvald
