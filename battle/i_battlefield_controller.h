#pragma once
// What the battle core uses of the battlefield of a loaded battle scene. The
// battlefield presentation implements it; the battle core never changes its board
// unit map.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math.h"

namespace Skarnvald {

class BattleInfo;
class IBoardUnit;
class Unit;

class IBattlefieldController {
 public:
  using BoardUnitMap = std::unordered_map<std::string, IBoardUnit*>;

  virtual ~IBattlefieldController() = default;

  // Raised when the battlefield controller of a loaded battle scene is created.
  static inline engine::Event<IBattlefieldController*> OnBattlefieldControllerAwake;

  // Sets up camera, boards and realm; OnComplete runs once the realm content loaded.
  virtual void Setup(BattleInfo& info, std::function<void()> OnComplete) = 0;
  // Battle id -> the board unit that shows it.
  virtual const BoardUnitMap& AllBoardUnits() const = 0;
  virtual void UpdateBoardUnitPool(BattleInfo& info) = 0;
  virtual void AssignBoardsAndUnitsToPlayers(BattleInfo& info) = 0;
  virtual void PlaceBoardUnitsOnBoard(BattleInfo& info, bool onlyPlaceOwnUnits) = 0;
  virtual void HideAndResetAllBoardUnitsForBuyRound() = 0;
  virtual void UpdateBoardCaptains(BattleInfo& info) = 0;
  virtual void ResetBattleBoardOrientations() = 0;
  virtual void BoardCaptainsVisibilityController() = 0;
  virtual std::vector<IBoardUnit*> GetBoardUnits(const std::vector<std::shared_ptr<Unit>>& units) = 0;
  // As GetBoardUnits, and copies each unit's bench slot into its board unit's data.
  virtual std::vector<IBoardUnit*> GetBoardUnitsForBench(const std::vector<std::shared_ptr<Unit>>& units) = 0;
  // Removes the battle camera from the camera stack.
  virtual void Close() = 0;
  // The primary board's bench positions, one per bench slot.
  virtual const std::vector<engine::Vector3>& BenchPositions() const = 0;
};

}  // namespace Skarnvald
