#pragma once
// The bench update the parser hands to the battle page: the freshly read bench units
// and (set by the engine) the board units that show them.
#include <memory>
#include <utility>
#include <vector>

namespace Skarnvald {

class IBoardUnit;
class Unit;

class BenchData {
 public:
  explicit BenchData(std::vector<std::shared_ptr<Unit>> units) : Units(std::move(units)) {}

  std::vector<std::shared_ptr<Unit>> Units;
  std::vector<IBoardUnit*> BoardUnits;  // not owned
};

}  // namespace Skarnvald
