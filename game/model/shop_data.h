#pragma once
// The shop update the parser hands to the battle page: the offer, its lock and
// prices, and (set by the engine) the board units that show the offer.
#include <memory>
#include <vector>

namespace Skarnvald {

class IBoardUnit;
class Unit;

class ShopData {
 public:
  ShopData() = default;

  // Unset (and the match state's shop kept) when the update carried no "units".
  bool HasUnits = false;
  std::vector<std::shared_ptr<Unit>> Units;
  bool IsLocked = false;
  int RerollCost = 0;
  int FreeUnits = 0;
  std::vector<IBoardUnit*> BoardUnits;  // not owned
};

}  // namespace Skarnvald
