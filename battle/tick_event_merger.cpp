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

std::size_t Mix(std::uint64_t x) {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdULL;
  x ^= x >> 33;
  x *= 0xc4ceb9fe1a85ec53ULL;
  x ^= x >> 33;
  return static_cast<std::size_t>(x);
}

}  // namespace

bool TickEventMerger::AddUnit(const std::string& unitID, TickEventList* events) {
  if (!events || unitIndex_.count(unitID)) return false;
  unitIndex_.emplace(unitID, static_cast<std::uint32_t>(units_.size()));
  units_.push_back(UnitState{events});
  // A list that already holds events takes part in the rules like merged ones.
  TickEventList existing;
  existing.swap(*events);
  for (auto& evt : existing) {
    if (evt) Append(static_cast<std::uint32_t>(units_.size() - 1), std::move(evt));
  }
  return true;
}

bool TickEventMerger::HasUnit(std::string_view unitID) const { return unitIndex_.find(unitID) != unitIndex_.end(); }

TickEventMerger::Bucket* TickEventMerger::Find(std::uint64_t key) {
  if (buckets_.empty()) return nullptr;
  const std::size_t mask = buckets_.size() - 1;
  for (std::size_t i = Mix(key) & mask;; i = (i + 1) & mask) {
    Bucket& b = buckets_[i];
    if (!b.used) return nullptr;
    if (b.key == key) return &b;
  }
}

TickEventMerger::Bucket& TickEventMerger::FindOrAdd(std::uint64_t key) {
  if ((bucketCount_ + 1) * 2 > buckets_.size()) {
    std::vector<Bucket> old;
    old.swap(buckets_);
    buckets_.assign(std::max<std::size_t>(64, old.size() * 2), Bucket{});
    const std::size_t mask = buckets_.size() - 1;
    for (const Bucket& b : old) {
      if (!b.used) continue;
      std::size_t i = Mix(b.key) & mask;
      while (buckets_[i].used) i = (i + 1) & mask;
      buckets_[i] = b;
    }
  }
  const std::size_t mask = buckets_.size() - 1;
  for (std::size_t i = Mix(key) & mask;; i = (i + 1) & mask) {
    Bucket& b = buckets_[i];
    if (b.used && b.key == key) return b;
    if (!b.used) {
      b.used = true;
      b.key = key;
      ++bucketCount_;
      return b;
    }
  }
}

void TickEventMerger::Append(std::uint32_t unit, std::shared_ptr<TickEvent> evt) {
  UnitState& state = units_[unit];
  Bucket& bucket = FindOrAdd(KeyOf(unit, evt->TickTime));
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
  auto it = unitIndex_.find(std::string_view(evt->UnitID));
  if (it == unitIndex_.end()) return false;
  const std::uint32_t unit = it->second;
  UnitState& state = units_[unit];

  Bucket* atTick = Find(KeyOf(unit, tickTime));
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
  Append(unit, std::move(evt));
  return true;
}

int TickEventMerger::ReadReportEvents(const engine::Json& report, BattleInfo& info, std::size_t* skipped) {
  std::size_t skippedHere = 0;
  if (auto effects = report["effects"]; effects.NotNull()) {
    for (const auto& element : effects.Elements()) {
      if (!element.IsObject()) {
        ++skippedHere;
        continue;
      }
      info.AddEffectTickEvent(TickEvent::ParseEffectTickEvent(element, 0));
    }
  }
  int lastTickTime = 0;
  if (auto ticks = report["ticks"]; ticks.NotNull()) {
    int t = 0;
    for (const auto& entry : ticks.Elements()) {
      if (auto time = entry["t"]; time.NotNull()) t = time.GetInt(t);
      if (auto events = entry["e"]; events.NotNull()) {
        for (const auto& object : events.Elements()) {
          if (!object.IsObject()) {
            ++skippedHere;
            continue;
          }
          for (auto& evt : TickEvent::TickEventsFromToken(t, object, info)) Merge(t, std::move(evt));
        }
      }
      lastTickTime = std::max(lastTickTime, t);
    }
  }
  if (skipped) *skipped += skippedHere;
  return lastTickTime;
}

void TickEventMerger::SortEvents(TickEventList& events) {
  std::stable_sort(events.begin(), events.end(),
                   [](const std::shared_ptr<TickEvent>& a, const std::shared_ptr<TickEvent>& b) {
                     const float ta = a->TickTimeInSeconds();
                     const float tb = b->TickTimeInSeconds();
                     if (ta != tb) return ta < tb;
                     return static_cast<int>(a->Type) < static_cast<int>(b->Type);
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
  unitIndex_.clear();
  units_.clear();
  buckets_.clear();
  bucketCount_ = 0;
  nodes_.clear();
}

}  // namespace Skarnvald
