#include "battle/tick_event_merger.h"

#include <algorithm>
#include <utility>

#include "battle/battle_info.h"

namespace Skarnvald {

namespace {

using EventType = TickEvent::EventType;

bool CancelledByDeath(EventType type) { return static_cast<int>(type) < static_cast<int>(EventType::DEAD); }

std::uint64_t KeyOf(std::uint32_t unit, int tickTime) {
  return (static_cast<std::uint64_t>(unit) << 32) | static_cast<std::uint32_t>(tickTime);
}

std::size_t HashId(std::string_view id) {
  std::uint64_t h = 1469598103934665603ULL;  // FNV-1a
  for (unsigned char c : id) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  return static_cast<std::size_t>(h ^ (h >> 29));
}

}  // namespace

std::int64_t TickEventMerger::FindUnit(std::string_view id) const {
  if (unitSlots_.empty()) return -1;
  const std::size_t mask = unitSlots_.size() - 1;
  for (std::size_t i = HashId(id) & mask;; i = (i + 1) & mask) {
    const std::int32_t slot = unitSlots_[i];
    if (slot < 0) return -1;
    if (units_[static_cast<std::size_t>(slot)].id == id) return slot;
  }
}

bool TickEventMerger::AddUnit(const std::string& unitID, TickEventList* events) {
  if (!events || FindUnit(unitID) >= 0) return false;
  if ((units_.size() + 1) * 2 > unitSlots_.size()) {
    unitSlots_.assign(std::max<std::size_t>(64, unitSlots_.size() * 2), -1);
    const std::size_t mask = unitSlots_.size() - 1;
    for (std::size_t u = 0; u < units_.size(); ++u) {
      std::size_t i = HashId(units_[u].id) & mask;
      while (unitSlots_[i] >= 0) i = (i + 1) & mask;
      unitSlots_[i] = static_cast<std::int32_t>(u);
    }
  }
  const std::size_t mask = unitSlots_.size() - 1;
  std::size_t i = HashId(unitID) & mask;
  while (unitSlots_[i] >= 0) i = (i + 1) & mask;
  unitSlots_[i] = static_cast<std::int32_t>(units_.size());
  units_.push_back(UnitState{unitID, events});
  // A list that already holds events takes part in the rules like merged ones.
  TickEventList existing;
  existing.swap(*events);
  for (auto& evt : existing) {
    if (evt) Append(static_cast<std::uint32_t>(units_.size() - 1), std::move(evt));
  }
  return true;
}

bool TickEventMerger::HasUnit(std::string_view unitID) const { return FindUnit(unitID) >= 0; }

TickEventMerger::Bucket* TickEventMerger::Find(std::uint32_t unit, int time) {
  auto& ordered = units_[unit].ordered;
  if (ordered.empty() || time > ordered.back().time) return nullptr;
  if (time == ordered.back().time) return &ordered.back();
  auto it = std::lower_bound(ordered.begin(), ordered.end(), time,
                             [](const Bucket& b, int t) { return b.time < t; });
  if (it != ordered.end() && it->time == time) return &*it;
  if (overflow_.empty()) return nullptr;
  auto found = overflow_.find(KeyOf(unit, time));
  return found == overflow_.end() ? nullptr : &found->second;
}

TickEventMerger::Bucket& TickEventMerger::FindOrAdd(std::uint32_t unit, int time) {
  auto& ordered = units_[unit].ordered;
  if (ordered.empty() || time > ordered.back().time) {
    ordered.push_back(Bucket{time});
    return ordered.back();
  }
  if (Bucket* bucket = Find(unit, time)) return *bucket;
  Bucket& bucket = overflow_[KeyOf(unit, time)];
  bucket.time = time;
  return bucket;
}

void TickEventMerger::Append(std::uint32_t unit, std::shared_ptr<TickEvent> evt) {
  Bucket& bucket = FindOrAdd(unit, evt->TickTime);
  AppendTo(bucket, unit, std::move(evt));
}

void TickEventMerger::AppendTo(Bucket& bucket, std::uint32_t unit, std::shared_ptr<TickEvent> evt) {
  UnitState& state = units_[unit];
  const auto position = static_cast<std::uint32_t>(state.events->size());
  ++bucket.liveCount;
  if (CancelledByDeath(evt->Type)) {
    nodes_.push_back(CancellableNode{position, bucket.cancellableHead});
    bucket.cancellableHead = static_cast<std::int32_t>(nodes_.size() - 1);
  }
  if (evt->Type == EventType::DEAD) state.hasDead = true;
  state.events->push_back(std::move(evt));
}

bool TickEventMerger::Merge(int tickTime, std::shared_ptr<TickEvent> evt) {
  if (!evt || evt->UnitID.empty()) return false;
  const std::int64_t found = FindUnit(evt->UnitID);
  if (found < 0) return false;
  const auto unit = static_cast<std::uint32_t>(found);
  UnitState& state = units_[unit];

  // Events at the tick's own time (all but moved ultimate starts) share the probe.
  const bool atOwnTime = evt->TickTime == tickTime;
  Bucket* atTick = atOwnTime ? &FindOrAdd(unit, tickTime) : Find(unit, tickTime);
  if (atTick && atTick->liveCount > 0) {
    if (evt->Type == EventType::DEAD) {
      // Every cancellable event at this moment goes; each is visited once.
      for (std::int32_t n = atTick->cancellableHead; n >= 0; n = nodes_[static_cast<std::size_t>(n)].next) {
        (*state.events)[nodes_[static_cast<std::size_t>(n)].position].reset();
        --atTick->liveCount;
        state.hasRemoved = true;
      }
      atTick->cancellableHead = -1;
    } else if (state.hasDead && CancelledByDeath(evt->Type)) {
      return false;
    }
  }
  if (atOwnTime) {
    AppendTo(*atTick, unit, std::move(evt));
  } else {
    Append(unit, std::move(evt));
  }
  return true;
}

int TickEventMerger::ReadReportEvents(const engine::Json& report, BattleInfo& info, std::size_t* skipped) {
  std::size_t skippedHere = 0;
  if (auto effects = report["effects"]; effects.NotNull()) {
    effects.ForEachElement([&](const engine::Json& element) {
      if (!element.IsObject()) {
        ++skippedHere;
        return;
      }
      info.AddEffectTickEvent(TickEvent::ParseEffectTickEvent(element, 0));
    });
  }
  int lastTickTime = 0;
  if (auto ticks = report["ticks"]; ticks.NotNull()) {
    int t = 0;
    TickEventList read;
    ticks.ForEachElement([&](const engine::Json& entry) {
      engine::Json events;
      bool seenTime = false, seenEvents = false;
      entry.ForEachMember([&](std::string_view key, const engine::Json& value) {
        // One-letter keys: compared inline, this runs for every tick entry.
        if (key.size() == 1 && key[0] == 't' && !seenTime) {
          seenTime = true;
          if (value.NotNull()) t = value.GetInt(t);
        } else if (key.size() == 1 && key[0] == 'e' && !seenEvents) {
          seenEvents = true;
          events = value;
        }
      });
      if (events.NotNull()) {
        events.ForEachElement([&](const engine::Json& object) {
          if (!object.IsObject()) {
            ++skippedHere;
            return;
          }
          read.clear();
          TickEvent::AppendTickEventsFromToken(t, object, info, read);
          for (auto& evt : read) Merge(t, std::move(evt));
        });
      }
      lastTickTime = std::max(lastTickTime, t);
    });
  }
  if (skipped) *skipped += skippedHere;
  return lastTickTime;
}

void TickEventMerger::SortEvents(TickEventList& events) {
  // Below 8,000 s a millisecond count orders exactly as its time in seconds does,
  // so the cheaper integer key serves; beyond, the seconds decide (as they do for
  // playback).
  constexpr int kExactMs = 8'000'000;
  const bool small = std::all_of(events.begin(), events.end(), [](const std::shared_ptr<TickEvent>& e) {
    return e->TickTime > -kExactMs && e->TickTime < kExactMs;
  });
  auto byType = [](const TickEvent& a, const TickEvent& b) {
    return static_cast<int>(a.Type) < static_cast<int>(b.Type);
  };
  if (small) {
    auto less = [&](const std::shared_ptr<TickEvent>& a, const std::shared_ptr<TickEvent>& b) {
      if (a->TickTime != b->TickTime) return a->TickTime < b->TickTime;
      return byType(*a, *b);
    };
    // A unit's events arrive nearly in order (only the events of one moment, the
    // frame and moved ultimates are out of place), so a stable insertion sort does
    // little work; past a budget of moves the list is sorted the general way.
    const std::size_t budget = 8 * events.size() + 64;
    std::size_t moves = 0;
    for (std::size_t i = 1; i < events.size(); ++i) {
      if (!less(events[i], events[i - 1])) continue;
      std::shared_ptr<TickEvent> item = std::move(events[i]);
      std::size_t j = i;
      while (j > 0 && less(item, events[j - 1])) {
        events[j] = std::move(events[j - 1]);
        --j;
      }
      events[j] = std::move(item);
      moves += i - j;
      if (moves > budget) {
        std::stable_sort(events.begin(), events.end(), less);
        return;
      }
    }
    return;
  }
  std::stable_sort(events.begin(), events.end(),
                   [&](const std::shared_ptr<TickEvent>& a, const std::shared_ptr<TickEvent>& b) {
                     const float ta = a->TickTimeInSeconds();
                     const float tb = b->TickTimeInSeconds();
                     if (ta != tb) return ta < tb;
                     return byType(*a, *b);
                   });
}

void TickEventMerger::Finish(int lastTickTime) {
  auto roundStart = std::make_shared<TickEvent>();
  roundStart->TickTime = 0;
  roundStart->Type = EventType::ROUND_START;
  auto roundEnd = std::make_shared<TickEvent>();
  roundEnd->TickTime = lastTickTime;
  roundEnd->Type = EventType::ROUND_END;
  for (UnitState& state : units_) {
    TickEventList& events = *state.events;
    if (state.hasRemoved) std::erase(events, nullptr);
    events.push_back(roundStart);
    events.push_back(roundEnd);
    SortEvents(events);
  }
  units_.clear();
  unitSlots_.clear();
  overflow_.clear();
  nodes_.clear();
}

}  // namespace Skarnvald
