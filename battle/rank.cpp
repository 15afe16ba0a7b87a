/*
 * Fills a Rank from JSON and compares it with the stored user rank.
 */
#include "battle/rank.h"

#include "online/data_manager.h"

namespace Skarnvald {

Rank Rank::RankFromToken(const engine::Json& token) {
  Rank r;
  // A token that is no object gives a default Rank.
  if (!token.IsObject()) return r;
  r.points = token["points"].GetInt();
  r.rank = token["rank"].GetInt();
  r.elo_points = token["elo_points"].GetInt();
  r.elo_rank = token["elo_rank"].GetInt();
  return r;
}

// Compares points and elo_rank only; a difference in rank or elo_points alone gives false.
bool Rank::HasRankChanged() const {
  const Rank& stored = DataManager::UserRank();
  return points != stored.points || elo_rank != stored.elo_rank;
}

}  // namespace Skarnvald
