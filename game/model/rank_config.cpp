#include "game/model/rank_config.h"

namespace Skarnvald {

namespace {
const std::string kNoPicture;
}

const std::string& RankConfig::GetRankIcon(int rank) const {
  if (rank < 1 || static_cast<std::size_t>(rank) > rankIconArray.size()) return kNoPicture;
  return rankIconArray[static_cast<std::size_t>(rank - 1)];
}

const std::string& RankConfig::GetLabelSquare(int rank) const {
  // Unranked (0) or a rank off the ladder gets no square, never the top tier's.
  if (rank < HIGHEST_RANK || rank > LOWEST_RANK) return kNoPicture;
  if (rank <= 10) return purpleSquareSilver;
  if (rank <= 15) return purpleSquareCopper;
  if (rank <= 20) return blueSquare;
  return blackSquare;
}

int RankConfig::GetMaxAmountOfGems(int rank) {
  if (rank < HIGHEST_RANK || rank > LOWEST_RANK) return 0;
  if (rank <= 10) return 5;
  if (rank <= 15) return 4;
  if (rank <= 20) return 3;
  return 2;
}

bool RankConfig::GetBand(int rank, int* lowest, int* highest) {
  if (rank < HIGHEST_RANK || rank > LOWEST_RANK) return false;
  // The bands join without gaps from 1 point at rank 30 upwards; each rank's band
  // is as wide as its gem count.
  int low = 1;
  for (int r = LOWEST_RANK; r > rank; --r) low += GetMaxAmountOfGems(r);
  *lowest = low;
  *highest = low + GetMaxAmountOfGems(rank) - 1;
  return true;
}

int RankConfig::GetCurrentAmountOfGems(int points, int rank) {
  int lowest = 0;
  int highest = 0;
  if (!GetBand(rank, &lowest, &highest)) return 0;
  if (points < lowest || points > highest) return 0;
  return points - (lowest - 1);
}

}  // namespace Skarnvald
