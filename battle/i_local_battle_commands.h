#pragma once
// Where the battle connection hands the player's commands during a tutorial or sandbox
// battle, in which nothing goes to the socket. The local battle simulator implements it.
#include <string>

#include "engine/core/math.h"

namespace Skarnvald {

class ILocalBattleCommands {
 public:
  virtual ~ILocalBattleCommands() = default;
  virtual void LocalBuyUnit(const std::string& unitID) = 0;
  virtual void LocalSellUnit(const std::string& unitID) = 0;
  virtual void LocalPlaceOnBoard(const std::string& unitID, engine::Vector2 boardPosition) = 0;
  virtual void LocalPlaceUnitOnBench(const std::string& unitID, int benchPosition) = 0;
  virtual void LocalSwapUnits(const std::string& unitA, const std::string& unitB) = 0;
};

}  // namespace Skarnvald
