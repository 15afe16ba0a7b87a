#pragma once
// The standings of a match, from "status" and "finish"; the session store keeps the
// last finished match's for the post-match page.
#include <optional>

#include "engine/data/json.h"
#include "game/model/battle_player.h"

namespace Skarnvald {

class PostMatchData {
 public:
  // Absent when the message has no "statusData"."players".
  std::optional<BattlePlayerList> Players;

  static PostMatchData PostMatchDataFromToken(const engine::Json& token);
};

}  // namespace Skarnvald
