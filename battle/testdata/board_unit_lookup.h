#pragma once
// The board unit of each unit's battle id (null where none is placed), as the test
// battlefields answer GetBoardUnits.
#include <memory>
#include <vector>

#include "battle/i_battlefield_controller.h"
#include "battle/i_board_unit.h"
#include "game/model/unit.h"

namespace Skarnvald::testing {

inline std::vector<IBoardUnit*> LookUpBoardUnits(const IBattlefieldController::BoardUnitMap& map,
                                                 const std::vector<std::shared_ptr<Unit>>& units) {
  std::vector<IBoardUnit*> out;
  out.reserve(units.size());
  for (const auto& unit : units) {
    auto it = unit ? map.find(unit->BattleID) : map.end();
    out.push_back(it == map.end() ? nullptr : it->second);
  }
  return out;
}

}  // namespace Skarnvald::testing
