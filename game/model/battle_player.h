#pragma once
// One participant of a match: the server's view (Stats), rank and featured
// achievements, and the per-round links the battlefield sets (board, units, side).
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "engine/data/json.h"
#include "game/model/achievement.h"
#include "game/model/player_stats.h"
#include "game/model/post_round_data.h"
#include "game/model/rank.h"
#include "game/model/unit.h"

namespace Skarnvald {

class BattleBoard;  // of the battlefield

class BattlePlayer;
using BattlePlayerList = std::vector<std::shared_ptr<BattlePlayer>>;

class BattlePlayer {
 public:
  using PlayerStats = Skarnvald::PlayerStats;
  using PostRoundData = Skarnvald::PostRoundData;
  using PostRoundDataGold = Skarnvald::PostRoundDataGold;
  using PostRoundDataHealth = Skarnvald::PostRoundDataHealth;
  using PostRoundSynergyEffect = Skarnvald::PostRoundSynergyEffect;
  using PostRoundCaptainEffect = Skarnvald::PostRoundCaptainEffect;

  static constexpr int FEATURED_SLOTS = 3;

  PlayerStats Stats;
  // Set by the battlefield for the current round; not owned here. The kept match data
  // outlives the battle scene, so this reads as null once the board is gone.
  engine::Weak<BattleBoard> CurrentBattleBoard;
  // Set by the battlefield for the current round; absent before.
  std::optional<UnitList> Units;
  Skarnvald::Rank Rank;
  // The server sent rank data (bots and some players have none).
  bool HasRank = false;
  // A slot the player left empty stays none.
  std::array<std::optional<Achievement>, FEATURED_SLOTS> FeaturedAchievements;
  int achievementRank = 0;  // the player's achievement score
  bool IsSouthTeam = false;

  bool IsAlive() const { return Stats.Health > 0; }
  int UnitsOnBoardAmount() const;
  bool IsBoardFull() const { return UnitsOnBoardAmount() >= Stats.MaxBoardUnits; }
  UnitList GetAllUnitsOnBoard() const;

  // Elements that are null, empty or not objects are skipped.
  static BattlePlayerList BattlePlayersFromToken(const engine::Json& token);
  static std::shared_ptr<BattlePlayer> BattlePlayerFromToken(const engine::Json& token);
};

}  // namespace Skarnvald
