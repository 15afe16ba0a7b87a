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
#include "engine/json.h"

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
  struct UnitState {
    TickEventList* events = nullptr;
    bool hasDead = false;
    bool hasRemoved = false;
  };
  // Live events of one unit at one tick time: how many, and the chain of those a
  // death cancels.
  struct Bucket {
    std::uint64_t key = 0;
    std::int32_t cancellableHead = -1;
    std::uint32_t liveCount = 0;
    bool used = false;
  };
  struct CancellableNode {
    std::uint32_t position;
    std::int32_t next;
  };

  Bucket* Find(std::uint64_t key);
  Bucket& FindOrAdd(std::uint64_t key);
  void Append(std::uint32_t unit, std::shared_ptr<TickEvent> evt);

  struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::uint32_t, StringHash, std::equal_to<>> unitIndex_;
  std::vector<UnitState> units_;
  std::vector<Bucket> buckets_;  // open addressing, power-of-two size
  std::size_t bucketCount_ = 0;
  std::vector<CancellableNode> nodes_;
};

}  // namespace Skarnvald
