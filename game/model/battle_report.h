#pragma once
// One fight of a round: its id, duration, participants and units. The parser's report
// reader fills it; the units' tick events are read and merged there as well.
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/data/json.h"
#include "game/model/unit.h"

namespace Skarnvald {

class BattleReport {
 public:
  // Battle id -> unit, iterated in the order the units were added.
  class UnitMap {
   public:
    using Entry = std::pair<std::string, std::shared_ptr<Unit>>;
    // False (and the first unit stays) when the id is already present or the unit is null.
    bool Add(const std::string& battleID, std::shared_ptr<Unit> unit);
    std::shared_ptr<Unit> Find(const std::string& battleID) const;
    bool Contains(const std::string& battleID) const { return index_.count(battleID) != 0; }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }

   private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> index_;
  };

  std::string BattleID;
  int TimeDuration = 0;  // milliseconds, as the server sends it
  // In server order: index 0 fights on the south half, index 1 on the north half.
  std::vector<std::string> PlayerIDs;
  int LastReportTickTime = 0;  // milliseconds; 0 without ticks
  UnitMap AllUnits;

  float LastReportTickTimeInSeconds() const { return static_cast<float>(LastReportTickTime) * 0.001f; }

  // Reads "id", "time" and "players" (null entries skipped). Units and ticks are the
  // report reader's work.
  void ReadHeader(const engine::Json& report);
};

}  // namespace Skarnvald
