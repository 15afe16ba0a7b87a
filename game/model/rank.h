#pragma once
// A player's rank: rank points, rank number (30 the lowest, 1 the highest) and the
// rating. The field names are also the JSON keys.
#include "engine/data/json.h"

namespace Skarnvald {

class Rank {
 public:
  int points = 0;
  int rank = 0;
  int elo_points = 0;
  int elo_rank = 0;

  // Fills the fields whose names match the object's keys; missing or unreadable keys
  // stay 0, other keys are ignored.
  static Rank RankFromToken(const engine::Json& token);

  bool IsELO() const { return elo_rank > 0; }

  // Differs from the signed-in user's stored rank in points or rating rank.
  // Against the signed-in player's stored rank; defined with the session store
  // (online/data_manager.cpp), which holds it.
  bool HasRankChanged() const;

  bool operator==(const Rank&) const = default;
};

}  // namespace Skarnvald
