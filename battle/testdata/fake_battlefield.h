/*
 * Lets battle core tests run without a battle scene. A test adds board units to a FakeBattlefield,
 * publishes it through ScopedBattleLinks, runs the core, and then reads calls and each unit's
 * statusBar. Lookups are answered from the map and leave no entry in calls. The links hold a plain
 * pointer, so the battlefield has to outlive them.
 */
#pragma once
// Test-only stand-ins for the battlefield and its board units, recording the calls
// the battle core makes.
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_info.h"
#include "battle/battle_links.h"
#include "battle/i_battlefield_controller.h"
#include "battle/i_board_unit.h"
#include "battle/testdata/board_unit_lookup.h"
#include "engine/testing/scoped_link.h"
#include "game/model/unit.h"

namespace Skarnvald::testing {

class FakeBoardUnit : public IBoardUnit {
 public:
  FakeBoardUnit(std::shared_ptr<Unit> unit, engine::Vector3 position) : unit_(std::move(unit)), position_(position) {}
  std::shared_ptr<Unit> UnitData() const override { return unit_; }
  engine::Vector3 LocalPosition() const override { return position_; }
  // Keeps the last toggle only; repeated calls leave no trace.
  void ToggleStatusBar(bool toggle) override { statusBar = toggle; }
  bool statusBar = false;

 private:
  std::shared_ptr<Unit> unit_;
  engine::Vector3 position_;
};

class FakeBattlefield : public IBattlefieldController {
 public:
  // Makes a board unit for a unit and keys it by its battle id.
  FakeBoardUnit* AddBoardUnit(std::shared_ptr<Unit> unit, engine::Vector3 position = {}) {
    // Each board unit has its own allocation, so returned pointers stay valid when the vector
    // grows. The unit must not be null, and its battle id is read once, here. Adding a second unit
    // with the same id redirects the map entry, while the earlier board unit stays owned and
    // alive.
    owned_.push_back(std::make_unique<FakeBoardUnit>(unit, position));
    map_[unit->BattleID] = owned_.back().get();
    return owned_.back().get();
  }

  void Setup(BattleInfo&, std::function<void()> OnComplete) override {
    // Recorded before the callback, which runs inside this call, so whatever the callback triggers
    // is listed after "Setup".
    calls.push_back("Setup");
    if (OnComplete) OnComplete();
  }
  const BoardUnitMap& AllBoardUnits() const override { return map_; }
  void UpdateBoardUnitPool(BattleInfo&) override { calls.push_back("UpdateBoardUnitPool"); }
  void AssignBoardsAndUnitsToPlayers(BattleInfo&) override { calls.push_back("AssignBoardsAndUnitsToPlayers"); }
  void PlaceBoardUnitsOnBoard(BattleInfo&, bool onlyPlaceOwnUnits) override {
    // The suffix puts the flag into the recorded text, so a test can tell the two kinds of
    // placement apart.
    calls.push_back(onlyPlaceOwnUnits ? "PlaceBoardUnitsOnBoard(own)" : "PlaceBoardUnitsOnBoard(all)");
  }
  void HideAndResetAllBoardUnitsForBuyRound() override { calls.push_back("HideAndResetAllBoardUnitsForBuyRound"); }
  void UpdateBoardCaptains(BattleInfo&) override { calls.push_back("UpdateBoardCaptains"); }
  void ResetBattleBoardOrientations() override { calls.push_back("ResetBattleBoardOrientations"); }
  void BoardCaptainsVisibilityController() override { calls.push_back("BoardCaptainsVisibilityController"); }
  std::vector<IBoardUnit*> GetBoardUnits(const std::vector<std::shared_ptr<Unit>>& units) override {
    // The result has one element for each requested unit, in the same order, with null where no
    // board unit was added.
    return LookUpBoardUnits(map_, units);
  }
  std::vector<IBoardUnit*> GetBoardUnitsForBench(const std::vector<std::shared_ptr<Unit>>& units) override {
    // Gives the same answer and leaves the units' data as it is: no bench slot is copied.
    return GetBoardUnits(units);
  }
  void Close() override { calls.push_back("Close"); }
  const std::vector<engine::Vector3>& BenchPositions() const override { return bench_; }

  std::vector<std::string> calls;

 private:
  std::vector<std::unique_ptr<FakeBoardUnit>> owned_;
  BoardUnitMap map_;
  // Six bench slots at the default position, so indexes 0 to 5 are valid.
  std::vector<engine::Vector3> bench_ = std::vector<engine::Vector3>(6);
};

// Provides the running battle's links for one test and withdraws them afterwards.
class ScopedBattleLinks final : public BattleLinks {
 public:
  // The defaults describe a battle that is neither local nor a tutorial.
  explicit ScopedBattleLinks(IBattlefieldController* battlefield, bool local = false, bool tutorial = false,
                             std::string localPlayerOne = "1")
      : battlefield_(battlefield),
        local_(local),
        tutorial_(tutorial),
        localPlayerOne_(std::move(localPlayerOne)),
        link_(this) {}

  IBattlefieldController* BattlefieldController() const override { return battlefield_; }
  bool IsLocalBattle() const override { return local_; }
  bool IsTutorialBattle() const override { return tutorial_; }
  std::string LocalPlayerOneID() const override { return localPlayerOne_; }

 private:
  IBattlefieldController* battlefield_;
  bool local_, tutorial_;
  std::string localPlayerOne_;
  // Declared last: the other members are ready before the link is provided, and the link is
  // withdrawn before they are destroyed.
  engine::testing::ScopedLink<BattleLinks> link_;
};

}  // namespace Skarnvald::testing
