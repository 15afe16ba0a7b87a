/*
 * Plays the bench for the placement controller without any interface of its own. Bench updates,
 * swaps and cancelled drags all end in PlaceBoardUnitOnBenchPosition, which keeps the slot table,
 * the unit's data, its layer and the capturer's picture in step. The remaining calls only append
 * to public lists, in call order, for a test to read.
 */
#pragma once
// A bench for the placement tests: six slots of board units filled from the engine's
// bench updates, each unit standing on the capturer's bench holder of its slot on the
// interface layer, as the bench module puts them. It records the pictures cleared and
// the slot highlights asked for.
#include <array>
#include <memory>
#include <vector>

#include "battle/battle_engine.h"
#include "battle_ui/placement/i_placement_bench.h"
#include "battlefield/battle_board.h"
#include "battlefield/battle_render_texture_capturer.h"
#include "battlefield/battlefield_cast.h"
#include "battlefield/board_unit.h"
#include "engine/core/event.h"
#include "game/model/bench_data.h"
#include "game/model/unit.h"

namespace Skarnvald::testing {

// Owns neither the units nor the capturer. The update callback captures this, so the object must
// stay where it is while subscribed.
class PlacementTestBench : public IPlacementBench {
 public:
  PlacementTestBench(BattleEngine& engine, BattleRenderTextureCapturer* capturer) : capturer_(capturer) {
    subscription_ = engine.OnAction_BenchUpdate.Add([this](const std::shared_ptr<BenchData>& data) {
      // An update carries the whole bench, so units it no longer lists have to leave their slots.
      // If two share a slot, the later one keeps it.
      slots_.fill({});
      for (IBoardUnit* u : data->BoardUnits)
        if (BoardUnit* unit = AsBoardUnit(u); unit && unit->UnitData())
          PlaceBoardUnitOnBenchPosition(unit, unit->UnitData()->BenchPosition);
    });
  }

  BoardUnit* GetBoardUnitOnPosition(int slot) override {
    // The range is checked before the cast, which would turn -1 into a huge index. A unit that has
    // been destroyed reads as an empty slot.
    return slot >= 0 && slot < 6 ? slots_[static_cast<std::size_t>(slot)].Get() : nullptr;
  }
  void RemoveBoardUnitFromBenchPosition(int slot) override {
    // The unit's own BenchPosition stays as it was, which is how CancelUnitPlacement finds the way
    // back.
    if (slot >= 0 && slot < 6) slots_[static_cast<std::size_t>(slot)] = {};
  }
  void PlaceBoardUnitOnBenchPosition(BoardUnit* unit, int slot) override {
    // A null unit or a slot outside 0 to 5 changes nothing. The unit must have its data, which the
    // callers in this class that may meet one without it check first.
    if (!unit || slot < 0 || slot >= 6) return;
    slots_[static_cast<std::size_t>(slot)] = engine::Weak<BoardUnit>(unit);
    unit->UnitData()->CurrentPlayState = Unit::Location::BENCH;
    unit->UnitData()->BenchPosition = slot;
    unit->SetLayer(BoardUnit::LayerType::UI);
    if (capturer_) capturer_->PlaceUnit(unit, BattleRenderTextureCapturer::CameraType::BENCH, slot);
  }
  void ClearRenderTexture(int slot) override { cleared.push_back(slot); }
  void SwapBenchUnits(BoardUnit* a, BoardUnit* b) override {
    // Both slots are read first, since placing a overwrites its own: with a on 0 and b on 2, a
    // late read would put b back on 2.
    const int slotA = a->UnitData()->BenchPosition, slotB = b->UnitData()->BenchPosition;
    PlaceBoardUnitOnBenchPosition(a, slotB);
    PlaceBoardUnitOnBenchPosition(b, slotA);
  }
  void CancelUnitPlacement(BoardUnit* unit) override {
    if (unit && unit->UnitData()) PlaceBoardUnitOnBenchPosition(unit, unit->UnitData()->BenchPosition);
  }
  void SetupUnitHolder(BoardUnit* unit) override { setUp.push_back(unit); }
  void VisualsController(BattlePlacementController*, BoardPlacerHighlighter::VisualStyle style) override {
    styles.push_back(style);
  }

  std::vector<int> cleared;
  std::vector<BoardUnit*> setUp;
  std::vector<BoardPlacerHighlighter::VisualStyle> styles;

 private:
  // May be null; units are then placed without a picture.
  BattleRenderTextureCapturer* capturer_;
  std::array<engine::Weak<BoardUnit>, 6> slots_{};
  engine::Subscription subscription_;
};

}  // namespace Skarnvald::testing
