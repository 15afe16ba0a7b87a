#pragma once
// The rank ladder and the badge pictures of each rank. Pictures are content
// addresses set by the designers in the asset.
#include <string>
#include <vector>

namespace Skarnvald {

class RankConfig {
 public:
  static constexpr int LOWEST_RANK = 30;
  static constexpr int HIGHEST_RANK = 1;

  std::vector<std::string> rankIconArray;  // index rank - 1
  std::string blackSquare;
  std::string blueSquare;
  std::string purpleSquareCopper;
  std::string purpleSquareSilver;

  // Empty for a rank without an icon.
  const std::string& GetRankIcon(int rank) const;
  const std::string& GetLabelSquare(int rank) const;
  static int GetMaxAmountOfGems(int rank);
  // Gems lit for `points` within `rank`'s band; 0 outside the band or the ladder.
  static int GetCurrentAmountOfGems(int points, int rank);

  // Lowest and highest points of a rank's band; false for ranks outside 1-30.
  static bool GetBand(int rank, int* lowest, int* highest);
};

}  // namespace Skarnvald
