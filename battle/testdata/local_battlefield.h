/*
 * Stands in for the real battlefield in local battle tests, so the battle core can run without
 * visuals. Calls that matter to the tests are written as strings to a static journal, while the
 * rest do nothing or answer from the pool. UpdateBoardUnitPool is the centre: it rebuilds owned_
 * and map_ from the lists of the BattleInfo, and the lookups and the Move helpers read map_, so
 * they find nothing before it has run. The fixture calls Register, clears the journal and then
 * opens the content.
 */
#pragma once
// A battlefield for the local battle tests. It keeps a board unit per match unit as the
// real one does (a known id keeps its board unit, which takes the new unit data; ids no
// longer present are released), and offers what placement does before it sends a
// command: moving a unit's data to a board tile or a bench slot.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_info.h"
#include "battle/i_battlefield_controller.h"
#include "battle/i_board_unit.h"
#include "battle/testdata/board_unit_lookup.h"
#include "engine/content/component_registry.h"
#include "engine/content/content_store.h"
#include "engine/core/component.h"
#include "engine/core/world.h"
#include "game/model/unit.h"

namespace Skarnvald::testing {

// Wraps the data of one unit. It has no visuals, so the position is the default vector and the
// status bar call is ignored.
class LocalBoardUnit : public IBoardUnit {
 public:
  explicit LocalBoardUnit(std::shared_ptr<Unit> unit) : unit(std::move(unit)) {}
  std::shared_ptr<Unit> UnitData() const override { return unit; }
  engine::Vector3 LocalPosition() const override { return {}; }
  void ToggleStatusBar(bool) override {}
  // Public and replaceable: the pool swaps in new data while the board unit keeps its address.
  std::shared_ptr<Unit> unit;
};

class LocalTestBattlefield : public engine::Cloneable<LocalTestBattlefield>, public IBattlefieldController {
 public:
  // Static, so a test can read it without holding the instance. It outlives a battle and has to be
  // cleared between tests.
  static inline std::vector<std::string> journal;

  static void Register() {
    engine::ComponentRegistry::Instance().Register<LocalTestBattlefield>("LocalTestBattlefield");
  }
  static void OpenContent(engine::World& world) {
    // Without the variable the path is taken from the working directory, which must then be the
    // source root.
    const char* src = std::getenv("SKV_SOURCE_DIR");
    engine::ContentStore::Of(world).AddCatalogue(std::filesystem::path(src ? src : ".") /
                                                 "battle/testdata/local_content/catalogue.json");
  }

  // Completes before it returns, so the caller's callback runs inside the Setup call. An empty
  // callback is skipped.
  void Setup(BattleInfo&, std::function<void()> OnComplete) override {
    journal.push_back("Setup");
    if (OnComplete) OnComplete();
  }
  const BoardUnitMap& AllBoardUnits() const override { return map_; }
  void UpdateBoardUnitPool(BattleInfo& info) override {
    journal.push_back("UpdateBoardUnitPool");
    // The new pool is built beside the old one, because the old one is still searched for units to
    // reuse.
    std::vector<std::shared_ptr<LocalBoardUnit>> kept;
    BoardUnitMap map;
    auto take = [&](const UnitList& list) {
      for (const auto& unit : list) {
        // The first entry with an id wins. If "a1" is on the bench and in the shop, the bench data
        // is kept and the shop entry is skipped.
        if (!unit || map.count(unit->BattleID)) continue;
        std::shared_ptr<LocalBoardUnit> boardUnit;
        // Moving a match out leaves a null entry in owned_, hence the null test before the id is
        // compared.
        for (auto& old : owned_)
          if (old && old->unit->BattleID == unit->BattleID) boardUnit = std::move(old);
        if (!boardUnit) boardUnit = std::make_shared<LocalBoardUnit>(unit);
        boardUnit->unit = unit;
        // The raw pointer stays valid after the move below, since moving a shared_ptr does not
        // move the object it owns.
        map[unit->BattleID] = boardUnit.get();
        kept.push_back(std::move(boardUnit));
      }
    };
    // This order decides which list wins for a repeated id: bench, then board, then shop.
    take(info.UnitsOnBench);
    take(info.UnitsOnBoard);
    take(info.UnitsInShop);
    // Drops the old board units that were not taken over. Pointers to those handed out earlier
    // must not be used after this.
    owned_ = std::move(kept);
    map_ = std::move(map);
  }
  void AssignBoardsAndUnitsToPlayers(BattleInfo&) override { journal.push_back("AssignBoardsAndUnitsToPlayers"); }
  void PlaceBoardUnitsOnBoard(BattleInfo&, bool own) override {
    journal.push_back(own ? "PlaceBoardUnitsOnBoard(own)" : "PlaceBoardUnitsOnBoard(all)");
  }
  void HideAndResetAllBoardUnitsForBuyRound() override {}
  void UpdateBoardCaptains(BattleInfo&) override { journal.push_back("UpdateBoardCaptains"); }
  void ResetBattleBoardOrientations() override {}
  void BoardCaptainsVisibilityController() override {}
  std::vector<IBoardUnit*> GetBoardUnits(const std::vector<std::shared_ptr<Unit>>& units) override {
    return LookUpBoardUnits(map_, units);
  }
  std::vector<IBoardUnit*> GetBoardUnitsForBench(const std::vector<std::shared_ptr<Unit>>& units) override {
    return GetBoardUnits(units);
  }
  void Close() override { journal.push_back("Close"); }
  const std::vector<engine::Vector3>& BenchPositions() const override { return bench_; }

  // What placement does to the unit data before it sends its command.
  std::shared_ptr<Unit> Data(const std::string& id) const {
    // An unknown id gives null, which makes both Move helpers do nothing.
    auto it = map_.find(id);
    return it == map_.end() ? nullptr : it->second->UnitData();
  }
  // Changes the Unit object shared with the BattleInfo lists, but does not move it from one list
  // to another.
  void MoveToBoard(const std::string& id, float x, float y) {
    if (auto unit = Data(id)) {
      unit->CurrentPlayState = Unit::Location::BOARD;
      unit->BoardPosition = {x, y};
    }
  }
  void MoveToBench(const std::string& id, int slot) {
    if (auto unit = Data(id)) {
      unit->CurrentPlayState = Unit::Location::BENCH;
      unit->BenchPosition = slot;
    }
  }

 protected:
  // Hands the instance to whoever listens for the controller, once the component wakes.
  void Awake() override { OnBattlefieldControllerAwake.Invoke(this); }

 private:
  std::vector<std::shared_ptr<LocalBoardUnit>> owned_;
  // Non-owning view into owned_, so the two have to be replaced together.
  BoardUnitMap map_;
  std::vector<engine::Vector3> bench_ = std::vector<engine::Vector3>(6);
};

}  // namespace Skarnvald::testing
