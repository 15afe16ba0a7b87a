/*
 * Builds a Rank from a JSON object by key; any other token gives one with all zeros.
 */
#include "game/model/rank.h"

namespace Skarnvald {

Rank Rank::RankFromToken(const engine::Json& token) {
  Rank r;
  if (!token.IsObject()) return r;
  r.points = token["points"].GetInt();
  r.rank = token["rank"].GetInt();
  r.elo_points = token["elo_points"].GetInt();
  r.elo_rank = token["elo_rank"].GetInt();
  return r;
}

}  // namespace Skarnvald
