#include "battle/tick_event_merger.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "battle/battle_info.h"

namespace Skarnvald {

namespace {

using EventType = TickEvent::EventType;

bool CancelledByDeath(EventType type) { return static_cast<int>(type) < static_cast<int>(EventType::DEAD); }

std::uint64_t KeyOf(std::uint32_t unit, int tickTime) {
  return (static_cast<std::uint64_t>(unit) << 32) | static_cast<std::uint32_t>(tickTime);
}

// Unit ids are short: up to 16 bytes are read as two words, which with the length are
// the whole id, so a look-up compares them without reading the unit's own string.
// Longer ids are hashed byte by byte beyond that and compared in full.
constexpr std::size_t kWordIdLength = 16;

struct IdWords {
  std::uint64_t a = 0, b = 0;
};

inline IdWords WordsOf(std::string_view id) {
  const std::size_t n = id.size();
  const char* p = id.data();
  IdWords w;
  if (n >= 8) {
    std::memcpy(&w.a, p, 8);
    std::memcpy(&w.b, p + n - 8, 8);
  } else if (n >= 4) {
    std::uint32_t lo, hi;
    std::memcpy(&lo, p, 4);
    std::memcpy(&hi, p + n - 4, 4);
    w.a = (static_cast<std::uint64_t>(hi) << 32) | lo;
  } else {
    for (std::size_t i = 0; i < n; ++i) w.a = (w.a << 8) | static_cast<unsigned char>(p[i]);
  }
  return w;
}

// The table takes the top bits of the last product.
inline std::uint64_t HashId(std::string_view id, const IdWords& w) {
  const std::size_t n = id.size();
  std::uint64_t h = w.a ^ ((w.b ^ n) * 0x9E3779B97F4A7C15ULL);
  for (std::size_t i = kWordIdLength; i < n; ++i) h = (h ^ static_cast<unsigned char>(id[i])) * 0x100000001B3ULL;
  h ^= h >> 29;
  return h * 0xBF58476D1CE4E5B9ULL;
}

// Below 8,000 s a millisecond count orders exactly as its time in seconds does, so the
// integer key serves; beyond, the seconds decide (as they do for playback).
constexpr int kExactMs = 8'000'000;

bool IsFarTime(int tickTime) { return tickTime <= -kExactMs || tickTime >= kExactMs; }

// Time, then type, as one unsigned number.
std::uint64_t SortKey(int tickTime, EventType type) {
  const auto time = static_cast<std::uint32_t>(static_cast<std::int64_t>(tickTime) + 0x80000000LL);
  const auto kind = static_cast<std::uint32_t>(static_cast<std::int64_t>(type) + 0x80000000LL);
  return (static_cast<std::uint64_t>(time) << 32) | kind;
}

}  // namespace

std::int64_t TickEventMerger::FindUnit(std::string_view id) const {
  if (unitSlots_.empty()) return -1;
  const IdWords w = WordsOf(id);
  const std::size_t mask = unitSlots_.size() - 1;
  for (std::size_t i = HashId(id, w) >> slotShift_;; i = (i + 1) & mask) {
    const UnitSlot& slot = unitSlots_[i];
    if (slot.unit < 0) return -1;
    if (slot.a == w.a && slot.b == w.b && slot.size == id.size() &&
        (id.size() <= kWordIdLength || units_[static_cast<std::size_t>(slot.unit)].id == id)) {
      return slot.unit;
    }
  }
}

void TickEventMerger::PlaceUnit(std::size_t unit) {
  const std::string& id = units_[unit].id;
  const IdWords w = WordsOf(id);
  const std::size_t mask = unitSlots_.size() - 1;
  std::size_t i = HashId(id, w) >> slotShift_;
  while (unitSlots_[i].unit >= 0) i = (i + 1) & mask;
  unitSlots_[i] = UnitSlot{w.a, w.b, static_cast<std::uint32_t>(id.size()), static_cast<std::int32_t>(unit)};
}

bool TickEventMerger::AddUnit(const std::string& unitID, TickEventList* events) {
  if (!events || FindUnit(unitID) >= 0) return false;
  units_.push_back(UnitState{unitID, events});
  if (units_.size() * 4 > unitSlots_.size()) {  // kept sparse: most look-ups take one probe
    unitSlots_.assign(std::max<std::size_t>(64, unitSlots_.size() * 4), UnitSlot{});
    slotShift_ = 64 - static_cast<unsigned>(std::countr_zero(unitSlots_.size()));
    for (std::size_t u = 0; u < units_.size(); ++u) PlaceUnit(u);
  } else {
    PlaceUnit(units_.size() - 1);
  }
  // A list that already holds events takes part in the rules like merged ones.
  TickEventList existing;
  existing.swap(*events);
  for (auto& evt : existing) {
    if (evt) Append(static_cast<std::uint32_t>(units_.size() - 1), std::move(evt));
  }
  return true;
}

bool TickEventMerger::HasUnit(std::string_view unitID) const { return FindUnit(unitID) >= 0; }

// The first bucket at `time` or later, for a time before the latest bucket's. Ticks
// come in time order, so the moment is usually among the last few: looked for from
// the end, then by halves.
std::vector<TickEventMerger::Bucket>::iterator TickEventMerger::AtOrAfter(std::vector<Bucket>& ordered, int time) {
  constexpr std::size_t kScanned = 8;
  auto it = ordered.end() - 1;  // its time is above `time`
  for (std::size_t i = 0; i < kScanned && it != ordered.begin(); ++i) {
    if ((it - 1)->time < time) return it;
    --it;
  }
  return std::lower_bound(ordered.begin(), it, time, [](const Bucket& b, int t) { return b.time < t; });
}

TickEventMerger::Bucket* TickEventMerger::Find(std::uint32_t unit, int time) {
  auto& ordered = units_[unit].ordered;
  if (ordered.empty() || time > ordered.back().time) return nullptr;
  if (time == ordered.back().time) return &ordered.back();
  auto it = AtOrAfter(ordered, time);
  if (it->time == time) return &*it;
  if (overflow_.empty()) return nullptr;
  auto found = overflow_.find(KeyOf(unit, time));
  return found == overflow_.end() ? nullptr : &found->second;
}

TickEventMerger::Bucket& TickEventMerger::FindOrAdd(std::uint32_t unit, int time) {
  auto& ordered = units_[unit].ordered;
  // Ticks come in time order: the moment is new or the unit's latest one.
  if (ordered.empty() || time > ordered.back().time) {
    ordered.push_back(Bucket{time});
    return ordered.back();
  }
  if (time == ordered.back().time) return ordered.back();
  auto it = AtOrAfter(ordered, time);
  if (it->time == time) return *it;
  if (!overflow_.empty()) {
    if (auto found = overflow_.find(KeyOf(unit, time)); found != overflow_.end()) return found->second;
  }
  // A moment just before the latest ones (the ticks after a moved ultimate start)
  // goes in place; one further back goes aside, so that no order of ticks costs more
  // than linear time.
  constexpr std::ptrdiff_t kInPlace = 8;
  if (ordered.end() - it <= kInPlace) return *ordered.insert(it, Bucket{time});
  Bucket& bucket = overflow_[KeyOf(unit, time)];
  bucket.time = time;
  return bucket;
}

void TickEventMerger::Append(std::uint32_t unit, std::shared_ptr<TickEvent>&& evt) {
  Bucket& bucket = FindOrAdd(unit, evt->TickTime);
  AppendTo(bucket, unit, std::move(evt));
}

void TickEventMerger::AppendTo(Bucket& bucket, std::uint32_t unit, std::shared_ptr<TickEvent>&& evt) {
  UnitState& state = units_[unit];
  const auto position = static_cast<std::uint32_t>(state.events->size());
  ++bucket.liveCount;
  const EventType type = evt->Type;
  const int time = evt->TickTime;
  if (CancelledByDeath(type)) {
    nodes_.push_back(CancellableNode{position, bucket.cancellableHead});
    bucket.cancellableHead = static_cast<std::int32_t>(nodes_.size() - 1);
  }
  state.hasDead |= type == EventType::DEAD;
  state.hasFarTime |= IsFarTime(time);
  state.keys.push_back(SortKey(time, type));
  state.events->push_back(std::move(evt));
}

bool TickEventMerger::Merge(int tickTime, std::shared_ptr<TickEvent> evt) { return MergeRead(tickTime, evt); }

bool TickEventMerger::MergeRead(int tickTime, std::shared_ptr<TickEvent>& evt) {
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
    Reserve(ticks);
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
          for (auto& evt : read) MergeRead(t, evt);
        });
      }
      lastTickTime = std::max(lastTickTime, t);
    });
  }
  if (skipped) *skipped += skippedHere;
  return lastTickTime;
}

void TickEventMerger::Reserve(const engine::Json& ticks) {
  if (units_.empty()) return;
  // An event object takes about sixteen words of the parsed document; events are
  // spread about evenly over a fight's units. A quarter more than the estimate
  // spares most lists from growing, and a list past it grows as usual.
  constexpr std::size_t kWordsPerEvent = 16;
  const std::size_t total = ticks.Extent() / kWordsPerEvent;
  const std::size_t perUnit = total / units_.size();
  const std::size_t want = perUnit + perUnit / 4 + 8;
  const std::size_t moments = std::min(want, ticks.size());
  for (UnitState& state : units_) {
    state.events->reserve(state.events->size() + want);
    state.keys.reserve(state.keys.size() + want);
    state.ordered.reserve(state.ordered.size() + moments);
  }
  nodes_.reserve(nodes_.size() + total);
}

void TickEventMerger::SortEvents(TickEventList& events) {
  const bool small = std::none_of(events.begin(), events.end(),
                                  [](const std::shared_ptr<TickEvent>& e) { return IsFarTime(e->TickTime); });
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

void TickEventMerger::FinishUnit(UnitState& state, const std::shared_ptr<TickEvent>& roundStart,
                                 const std::shared_ptr<TickEvent>& roundEnd) {
  TickEventList& events = *state.events;
  std::vector<std::uint64_t>& keys = state.keys;
  if (state.hasRemoved) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < events.size(); ++i) {
      if (!events[i]) continue;
      events[kept] = std::move(events[i]);
      keys[kept] = keys[i];
      ++kept;
    }
    events.resize(kept);
    keys.resize(kept);
  }
  if (state.hasFarTime || IsFarTime(roundEnd->TickTime)) {
    events.push_back(roundStart);
    events.push_back(roundEnd);
    SortEvents(events);
    return;
  }
  // A unit's events arrive nearly in order (only the events of one moment and moved
  // ultimates are out of place), so a stable insertion sort on the keys does little
  // work; past a budget of moves the list is ordered the general way.
  const std::size_t budget = 8 * events.size() + 64;
  std::size_t moves = 0;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (keys[i] >= keys[i - 1]) continue;
    const std::uint64_t key = keys[i];
    std::shared_ptr<TickEvent> item = std::move(events[i]);
    std::size_t j = i;
    while (j > 0 && key < keys[j - 1]) {
      keys[j] = keys[j - 1];
      events[j] = std::move(events[j - 1]);
      --j;
    }
    keys[j] = key;
    events[j] = std::move(item);
    moves += i - j;
    if (moves > budget) {
      events.push_back(roundStart);
      events.push_back(roundEnd);
      SortEvents(events);
      return;
    }
  }
  // The frame goes after every event of its key, as if appended and sorted stably.
  auto insertFrame = [&](const std::shared_ptr<TickEvent>& frame) {
    const std::uint64_t key = SortKey(frame->TickTime, frame->Type);
    const auto at = std::upper_bound(keys.begin(), keys.end(), key) - keys.begin();
    keys.insert(keys.begin() + at, key);
    events.insert(events.begin() + at, frame);
  };
  insertFrame(roundStart);
  insertFrame(roundEnd);
}

void TickEventMerger::Finish(int lastTickTime) {
  auto roundStart = std::make_shared<TickEvent>();
  roundStart->TickTime = 0;
  roundStart->Type = EventType::ROUND_START;
  auto roundEnd = std::make_shared<TickEvent>();
  roundEnd->TickTime = lastTickTime;
  roundEnd->Type = EventType::ROUND_END;
  for (UnitState& state : units_) FinishUnit(state, roundStart, roundEnd);
  units_.clear();
  unitSlots_.clear();
  overflow_.clear();
  nodes_.clear();
}

}  // namespace Skarnvald
