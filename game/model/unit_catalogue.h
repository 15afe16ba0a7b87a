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

  // The catalogue of the read running on this thread: the one a ReaderScope names, else
  // (the main loop) the current world's link; null when there is none.
  static const UnitCatalogue* Current();

  // The links belong to the main loop: a reader on another thread (the battle socket's)
  // names the catalogue it was handed there for the length of its read.
  class ReaderScope {
   public:
    explicit ReaderScope(const UnitCatalogue* catalogue);
    ~ReaderScope();
    ReaderScope(const ReaderScope&) = delete;
    ReaderScope& operator=(const ReaderScope&) = delete;

   private:
    const UnitCatalogue* previous_;
    bool previousInScope_;
  };
};

}  // namespace Skarnvald
