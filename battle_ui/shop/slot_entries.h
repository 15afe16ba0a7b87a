#pragma once
// Pairs the unit records of a shop or bench update with the battlefield objects that
// show them. The battle core fills BoardUnits in the order of Units; an entry without a
// battlefield object (none in the scene) keeps its record, so the slot still shows it.
#include <memory>
#include <vector>

#include "battle/i_board_unit.h"
#include "game/model/unit.h"

namespace Skarnvald {

struct SlotEntry {
  std::shared_ptr<Unit> unit;
  IBoardUnit* boardUnit = nullptr;  // not owned; may be null
};

inline std::vector<SlotEntry> SlotEntries(const std::vector<std::shared_ptr<Unit>>& units,
                                          const std::vector<IBoardUnit*>& boardUnits) {
  std::vector<SlotEntry> out;
  for (std::size_t i = 0; i < boardUnits.size(); ++i)
    if (boardUnits[i] && boardUnits[i]->UnitData()) out.push_back({boardUnits[i]->UnitData(), boardUnits[i]});
  // Records whose object is missing, in their own order.
  for (const auto& unit : units) {
    if (!unit) continue;
    bool shown = false;
    for (const SlotEntry& e : out) shown = shown || e.unit->BattleID == unit->BattleID;
    if (!shown) out.push_back({unit, nullptr});
  }
  return out;
}

}  // namespace Skarnvald
