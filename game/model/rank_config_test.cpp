/*
 * Checks the computed rank bands against a written-out ladder, then the badge look-ups on configs
 * filled by hand. The ladder is kept as literal numbers so that it does not share the arithmetic
 * it tests.
 */
#include "game/model/rank_config.h"

#include <gtest/gtest.h>

namespace Skarnvald {
namespace {

// The ladder as the designers wrote it down: rank -> lowest and highest points.
struct Band {
  int rank, lowest, highest;
};
const Band kLadder[] = {
    {1, 101, 105}, {2, 96, 100}, {3, 91, 95},  {4, 86, 90},  {5, 81, 85},  {6, 76, 80},  {7, 71, 75},  {8, 66, 70},
    {9, 61, 65},   {10, 56, 60}, {11, 52, 55}, {12, 48, 51}, {13, 44, 47}, {14, 40, 43}, {15, 36, 39}, {16, 33, 35},
    {17, 30, 32},  {18, 27, 29}, {19, 24, 26}, {20, 21, 23}, {21, 19, 20}, {22, 17, 18}, {23, 15, 16}, {24, 13, 14},
    {25, 11, 12},  {26, 9, 10},  {27, 7, 8},   {28, 5, 6},   {29, 3, 4},   {30, 1, 2},
};

TEST(RankConfig, GemsFollowTheLadderForEveryRankAndPoint) {
  for (const auto& b : kLadder) {
    // A band holds as many points as the rank has gems: rank 10 spans 56 to 60, which is 5.
    EXPECT_EQ(b.highest - b.lowest + 1, RankConfig::GetMaxAmountOfGems(b.rank)) << b.rank;
    // Runs from below the first band to above the last, which ends at 105, so both sides of every
    // band are covered.
    for (int points = -1; points <= 110; ++points) {
      int expected = (points >= b.lowest && points <= b.highest) ? points - b.lowest + 1 : 0;
      ASSERT_EQ(RankConfig::GetCurrentAmountOfGems(points, b.rank), expected)
          << "rank " << b.rank << " points " << points;
    }
  }
}

TEST(RankConfig, GemExamples) {
  // Rank 10 starts at 56, so 58 is its third point; 61 already belongs to rank 9 and lights
  // nothing.
  EXPECT_EQ(RankConfig::GetCurrentAmountOfGems(58, 10), 3);
  EXPECT_EQ(RankConfig::GetCurrentAmountOfGems(61, 10), 0);
  EXPECT_EQ(RankConfig::GetCurrentAmountOfGems(2, 30), 2);
  EXPECT_EQ(RankConfig::GetCurrentAmountOfGems(0, 30), 0);
  EXPECT_EQ(RankConfig::GetCurrentAmountOfGems(106, 1), 0);
  // Ranks 20 and 21 lie on either side of the step from 3 gems to 2.
  EXPECT_EQ(RankConfig::GetMaxAmountOfGems(20), 3);
  EXPECT_EQ(RankConfig::GetMaxAmountOfGems(21), 2);
}

TEST(RankConfig, RanksOutsideTheLadderShowAsUnranked) {
  RankConfig config;
  // Silver and black are the squares at the two ends: without the range check, 0 and -3 would come
  // out silver, and 31 and 1000 black.
  config.purpleSquareSilver = "silver";
  config.blackSquare = "black";
  for (int rank : {0, -3, 31, 1000}) {
    EXPECT_EQ(RankConfig::GetCurrentAmountOfGems(10, rank), 0) << rank;
    EXPECT_EQ(RankConfig::GetMaxAmountOfGems(rank), 0) << rank;
    EXPECT_EQ(config.GetLabelSquare(rank), "") << rank;
  }
}

TEST(RankConfig, LabelSquaresAndIcons) {
  RankConfig config;
  config.purpleSquareSilver = "silver";
  config.purpleSquareCopper = "copper";
  config.blueSquare = "blue";
  config.blackSquare = "black";
  // Pushed in rank order, because the icon of a rank is found at index rank - 1.
  for (int r = 1; r <= 30; ++r) config.rankIconArray.push_back("icon" + std::to_string(r));

  // The pairs 10 and 11, 15 and 16, 20 and 21 test both sides of each colour border.
  EXPECT_EQ(config.GetLabelSquare(10), "silver");
  EXPECT_EQ(config.GetLabelSquare(11), "copper");
  EXPECT_EQ(config.GetLabelSquare(15), "copper");
  EXPECT_EQ(config.GetLabelSquare(16), "blue");
  EXPECT_EQ(config.GetLabelSquare(20), "blue");
  EXPECT_EQ(config.GetLabelSquare(21), "black");

  EXPECT_EQ(config.GetRankIcon(1), "icon1");
  EXPECT_EQ(config.GetRankIcon(30), "icon30");
  // A rank the server should never send must not read past the icons.
  EXPECT_EQ(config.GetRankIcon(0), "");
  // With 30 icons the last index is 29, while rank 31 would ask for 30.
  EXPECT_EQ(config.GetRankIcon(31), "");
}

}  // namespace
}  // namespace Skarnvald
