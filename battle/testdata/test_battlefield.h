/*
 * Records how the battle core drives a battlefield, without keeping units. Calls that act on the
 * board append a line to the journal, so a test can check their order. Setup normally completes at
 * once, but a test can hold its completion and run it later to look at the time in between. The
 * switches, the journal and the instance count are static because the scene creates the instances;
 * Reset puts back all of these but the count.
 */
#pragma once
// A battlefield for the battle scene template of the tests: announces itself when the
// scene's tree wakes, as the real one does, and writes every call the battle core makes
// into one journal shared by all its copies.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_info.h"
#include "battle/i_battlefield_controller.h"
#include "battle/i_board_unit.h"
#include "engine/content/component_registry.h"
#include "engine/content/content_store.h"
#include "engine/core/component.h"
#include "engine/core/world.h"
#include "game/model/battle_realm.h"
#include "game/model/unit.h"

namespace Skarnvald::testing {

class TestBattlefield : public engine::Cloneable<TestBattlefield>, public IBattlefieldController {
 public:
  static inline std::vector<std::string> journal;
  // When set, Setup keeps its completion here instead of calling it.
  static inline bool holdSetup = false;
  // Holds one completion. A second held Setup replaces the first, which is then not run from here.
  static inline std::function<void()> heldSetup;
  // Goes up in Awake and down in OnDestroy. Reset leaves it alone, because instances still living
  // would later bring a cleared count below zero.
  static inline int alive = 0;

  static void Register() {
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<TestBattlefield>("TestBattlefield");
    BattleRealm::RegisterComponentType();
  }
  // Static state carries over from test to test, so this belongs before a new battle. A held
  // completion is dropped without being run.
  static void Reset() {
    journal.clear();
    holdSetup = false;
    heldSetup = nullptr;
  }
  // The test catalogue with the battle scene template.
  static void OpenTestContent(engine::World& world) {
    // Falls back to the working directory when the variable is not set.
    const char* src = std::getenv("SKV_SOURCE_DIR");
    std::string error;
    engine::ContentStore::Of(world).AddCatalogue(
        std::filesystem::path(src ? src : ".") / "battle/testdata/content/catalogue.json", &error);
  }

  void Setup(BattleInfo& info, std::function<void()> OnComplete) override {
    // The game id is part of the line, for example "Setup g-1".
    journal.push_back("Setup " + info.GameID);
    if (holdSetup) {
      heldSetup = std::move(OnComplete);
    } else if (OnComplete) {
      OnComplete();
    }
  }
  // The map is not filled here, so callers see a battlefield without board units.
  const BoardUnitMap& AllBoardUnits() const override { return map_; }
  void UpdateBoardUnitPool(BattleInfo&) override { journal.push_back("UpdateBoardUnitPool"); }
  void AssignBoardsAndUnitsToPlayers(BattleInfo&) override { journal.push_back("AssignBoardsAndUnitsToPlayers"); }
  void PlaceBoardUnitsOnBoard(BattleInfo&, bool own) override {
    journal.push_back(own ? "PlaceBoardUnitsOnBoard(own)" : "PlaceBoardUnitsOnBoard(all)");
  }
  void HideAndResetAllBoardUnitsForBuyRound() override { journal.push_back("HideAndResetAllBoardUnitsForBuyRound"); }
  void UpdateBoardCaptains(BattleInfo&) override { journal.push_back("UpdateBoardCaptains"); }
  void ResetBattleBoardOrientations() override { journal.push_back("ResetBattleBoardOrientations"); }
  void BoardCaptainsVisibilityController() override { journal.push_back("BoardCaptainsVisibilityController"); }
  std::vector<IBoardUnit*> GetBoardUnits(const std::vector<std::shared_ptr<Unit>>& units) override {
    journal.push_back("GetBoardUnits");
    // One null per requested unit: the result matches the input in length, so access by index
    // works, but callers must accept null entries.
    return std::vector<IBoardUnit*>(units.size(), nullptr);
  }
  std::vector<IBoardUnit*> GetBoardUnitsForBench(const std::vector<std::shared_ptr<Unit>>& units) override {
    journal.push_back("GetBoardUnitsForBench");
    return std::vector<IBoardUnit*>(units.size(), nullptr);
  }
  void Close() override { journal.push_back("Close"); }
  const std::vector<engine::Vector3>& BenchPositions() const override { return bench_; }

 protected:
  // Counts and records before raising the event, so calls that listeners make on this battlefield
  // come after "Awake" in the journal.
  void Awake() override {
    ++alive;
    journal.push_back("Awake");
    OnBattlefieldControllerAwake.Invoke(this);
  }
  void OnDestroy() override { --alive; }

 private:
  BoardUnitMap map_;
  std::vector<engine::Vector3> bench_ = std::vector<engine::Vector3>(6);
};

}  // namespace Skarnvald::testing
