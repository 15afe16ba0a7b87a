#pragma once
// Builds the event lists of one fight's units: each event read from the report is
// merged into its unit's list with the death rules (a death cancels the unit's
// actions at the same moment and later actions at moments it already has events
// for), then every list gets the shared round frame and is sorted stably by time,
// then type. Merging is linear in the number of events.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "battle/tick_event.h"
#include "engine/data/json.h"

namespace Skarnvald {

class BattleInfo;

class TickEventMerger {
 public:
  // Units in the report's order. A second unit of the same id is ignored (false).
  bool AddUnit(const std::string& unitID, TickEventList* events);
  bool HasUnit(std::string_view unitID) const;

  // One event read from the tick entry at `tickTime`. Events of unknown or empty
  // units are dropped (false).
  bool Merge(int tickTime, std::shared_ptr<TickEvent> evt);

  // Reads the report's "effects" (into the match state) and "ticks" (merged here)
  // and returns the time of the last tick entry (0 without ticks). Elements that
  // are not objects are skipped and counted in `skipped`.
  int ReadReportEvents(const engine::Json& report, BattleInfo& info, std::size_t* skipped = nullptr);

  // Appends one shared ROUND_START (0) and ROUND_END (lastTickTime) to every unit's
  // list, in unit order, and sorts each list stably by time in seconds, then type.
  void Finish(int lastTickTime);

  // The stable order of a unit's events.
  static void SortEvents(TickEventList& events);

 private:
  // Live events of one unit at one tick time: how many, and the chain of those a
  // death cancels.
  struct Bucket {
    int time = 0;
    std::int32_t cancellableHead = -1;
    std::uint32_t liveCount = 0;
  };
  struct UnitState {
    std::string id;
    TickEventList* events = nullptr;
    // The sort key of each event, beside the list, so that ordering it reads no event.
    std::vector<std::uint64_t> keys;
    // Buckets in rising time order: ticks arrive in time order, so this is the
    // common case; a bucket made for a time well before the latest goes to overflow_.
    std::vector<Bucket> ordered;
    bool hasDead = false;
    bool hasRemoved = false;
    bool hasFarTime = false;  // a time the integer key does not order as playback does
  };
  struct CancellableNode {
    std::uint32_t position;
    std::int32_t next;
  };

  // Room in every unit's list for its share of the events in `ticks`.
  void Reserve(const engine::Json& ticks);
  // Index of the unit, or -1.
  std::int64_t FindUnit(std::string_view id) const;
  // The first of `ordered` at `time` or later, for a time before the last one's.
  static std::vector<Bucket>::iterator AtOrAfter(std::vector<Bucket>& ordered, int time);
  // The bucket may move when another bucket of that unit is added.
  Bucket* Find(std::uint32_t unit, int time);
  Bucket& FindOrAdd(std::uint32_t unit, int time);
  void Append(std::uint32_t unit, std::shared_ptr<TickEvent>&& evt);
  void AppendTo(Bucket& bucket, std::uint32_t unit, std::shared_ptr<TickEvent>&& evt);
  // Merge, taking the event from `evt` only when it is kept.
  bool MergeRead(int tickTime, std::shared_ptr<TickEvent>& evt);
  // Removes the cancelled events, adds the frame and orders the list.
  static void FinishUnit(UnitState& state, const std::shared_ptr<TickEvent>& roundStart,
                         const std::shared_ptr<TickEvent>& roundEnd);

  std::vector<UnitState> units_;
  // A slot of the id table: the id's words and length, enough to compare ids up to
  // 16 bytes, and its unit (-1 when free).
  struct UnitSlot {
    std::uint64_t a = 0, b = 0;
    std::uint32_t size = 0;
    std::int32_t unit = -1;
  };
  // Enters units_[unit] into the table.
  void PlaceUnit(std::size_t unit);

  std::vector<UnitSlot> unitSlots_;  // open addressing over units_, power-of-two size
  unsigned slotShift_ = 64;          // 64 - log2(slots)
  std::unordered_map<std::uint64_t, Bucket> overflow_;
  std::vector<CancellableNode> nodes_;
};

}  // namespace Skarnvald
