/*
 * Finds the players list inside a match message and leaves Players unset when either level is
 * missing or null.
 */
#include "game/model/post_match_data.h"

namespace Skarnvald {

PostMatchData PostMatchData::PostMatchDataFromToken(const engine::Json& token) {
  PostMatchData d;
  if (auto status = token["statusData"]; status.NotNull()) {
    if (auto players = status["players"]; players.NotNull()) {
      d.Players = BattlePlayer::BattlePlayersFromToken(players);
    }
  }
  return d;
}

}  // namespace Skarnvald
