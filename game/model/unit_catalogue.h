#pragma once
// What the data model asks of the unit and captain catalogue: reading a match unit or a
// player's captain starts from a copy of its catalogue record. The catalogue itself
// (ArmyManager, online/) fills and owns the records and provides itself through
// engine::Links when it becomes the catalogue of the run; until then there is no catalogue
// and readers skip what needs it.
//
// Main thread only, like every reader of the model.
#include <cstdint>
#include <memory>

#include "game/model/captain.h"
#include "game/model/unit.h"

namespace Skarnvald {

class UnitCatalogue {
 public:
  virtual ~UnitCatalogue() = default;

  // A fresh copy of the catalogue record (null when the type is unknown).
  virtual std::shared_ptr<Unit> CloneUnitData(std::int32_t typeID) const = 0;
  virtual std::shared_ptr<Captain> CloneCaptainData(Captain::CaptainType type) const = 0;

  // The current world's catalogue (through engine::Links), or null.
  static const UnitCatalogue* Current();
};

}  // namespace Skarnvald
