#pragma once
// The server's view of one participant. A players block replaces it as a whole, so a
// key the block leaves out goes back to its default.
#include <memory>
#include <optional>
#include <string>

#include "engine/data/json.h"
#include "game/model/captain.h"
#include "game/model/post_round_data.h"
#include "game/model/unit.h"

namespace Skarnvald {

class PlayerStats {
 public:
  std::string ID;
  std::string Name;
  int Round = 0;
  // The catalogue's copy of the participant's captain; null when the catalogue lacks it.
  std::shared_ptr<Skarnvald::Captain> Captain;
  int Health = 0;
  int Gold = 0;
  bool ShopLocked = false;
  int MaxBoardUnits = 0;  // army size
  int BoardUnitSlotCost = 0;
  int UnitScore = 0;
  int RoundsWon = 0;
  int RoundsLost = 0;
  int RoundsPlayed = 0;
  int FinalRound = 0;
  int Place = 0;
  int NetWorth = 0;
  UnitList PostMatchUnits;
  bool IsBot = false;
  bool IsClone = false;
  std::string NextOpponentID;
  // Only in players data that carries "postRoundData".
  std::optional<Skarnvald::PostRoundData> PostRoundData;

  // Reads the participant keys of a players element; missing keys keep defaults.
  static PlayerStats PlayerStatsFromToken(const engine::Json& token);
};

}  // namespace Skarnvald
