/*
 * Fills a battle report's header from JSON and keeps its units in a vector for order, beside a
 * hash index from battle id to vector position.
 */
#include "game/model/battle_report.h"

namespace Skarnvald {

bool BattleReport::UnitMap::Add(const std::string& battleID, std::shared_ptr<Unit> unit) {
  if (!unit) return false;
  // The size before the append is the new entry's position, so this must run before emplace_back.
  if (!index_.emplace(battleID, entries_.size()).second) return false;
  entries_.emplace_back(battleID, std::move(unit));
  return true;
}

std::shared_ptr<Unit> BattleReport::UnitMap::Find(const std::string& battleID) const {
  auto it = index_.find(battleID);
  return it == index_.end() ? nullptr : entries_[it->second].second;
}

void BattleReport::ReadHeader(const engine::Json& report) {
  if (auto v = report["id"]; v.NotNull()) BattleID = v.GetString();
  if (auto v = report["time"]; v.NotNull()) TimeDuration = v.GetInt();
  if (auto v = report["players"]; v.NotNull()) {
    // A non-null list replaces the earlier ids; a null one leaves them.
    PlayerIDs.clear();
    for (const auto& id : v.Elements()) {
      if (id.NotNull()) PlayerIDs.push_back(id.GetString());
    }
  }
}

}  // namespace Skarnvald
