#include "battle/tick_event_merger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "battle/battle_info.h"
#include "battle/testdata/parse_json.h"
#include "battle/testdata/round_dump.h"

namespace Skarnvald {
namespace {

using ET = TickEvent::EventType;

engine::Json J(std::string_view text) { return testing::ParseJson(text); }

std::shared_ptr<TickEvent> Ev(const char* uid, int time, ET type) {
  auto e = std::make_shared<TickEvent>();
  e->UnitID = uid;
  e->TickTime = time;
  e->Type = type;
  return e;
}

std::string Types(const TickEventList& events) {
  std::string out;
  for (const auto& e : events) {
    if (!out.empty()) out += ' ';
    out += std::to_string(e->TickTime) + ':' + TickEvent::EventTypeName(e->Type);
  }
  return out;
}

TEST(TickEventMerger, DeathCancelsActionsAtItsMomentOnly) {
  TickEventList a;
  TickEventMerger merger;
  ASSERT_TRUE(merger.AddUnit("a", &a));
  merger.Merge(3000, Ev("a", 3000, ET::ATTACK));
  merger.Merge(3000, Ev("a", 3000, ET::HIT));
  merger.Merge(3000, Ev("a", 3000, ET::DEAD));
  EXPECT_FALSE(merger.Merge(3000, Ev("a", 3000, ET::MOVE)));  // after the death, same moment
  EXPECT_TRUE(merger.Merge(3000, Ev("a", 3000, ET::HIT)));    // not an action
  EXPECT_TRUE(merger.Merge(3500, Ev("a", 3500, ET::MOVE)));   // a moment without events
  EXPECT_FALSE(merger.Merge(3500, Ev("a", 3500, ET::STUN)));  // now that moment has one
  merger.Finish(3500);
  EXPECT_EQ(Types(a), "0:ROUND_START 3000:DEAD 3000:HIT 3000:HIT 3500:MOVE 3500:ROUND_END");
}

TEST(TickEventMerger, DeathAtAMovedUltimateStartCancelsIt) {
  BattleInfo info;
  info.ResetForNewRound();
  TickEventList a;
  TickEventMerger merger;
  merger.AddUnit("a", &a);
  for (auto& e : TickEvent::TickEventsFromToken(
           1200, J(R"({"uid":"a","type":"ultimate_start","spell":{"id":1,"castingTime":0.5}})"), info)) {
    merger.Merge(1200, e);
  }
  merger.Merge(1700, Ev("a", 1700, ET::DEAD));
  merger.Finish(1700);
  EXPECT_EQ(Types(a), "0:ROUND_START 1200:ULTIMATE_CAST 1700:DEAD 1700:ROUND_END");
}

// A moment that arrives after later ones were merged is found again by the death rules,
// whether it lies among the last few moments or far before them.
TEST(TickEventMerger, DeathRulesHoldForMomentsThatArriveLate) {
  for (const int later : {1, 7, 8, 9, 40}) {
    SCOPED_TRACE(later);
    TickEventList a;
    TickEventMerger merger;
    merger.AddUnit("a", &a);
    std::string expected = "0:ROUND_START";
    std::string tail;
    for (int i = 0; i < later; ++i) {
      const int t = 1000 + 50 * i;
      ASSERT_TRUE(merger.Merge(t, Ev("a", t, ET::MOVE)));
      tail += " " + std::to_string(t) + ":MOVE";
    }
    EXPECT_TRUE(merger.Merge(990, Ev("a", 990, ET::ATTACK)));
    EXPECT_TRUE(merger.Merge(990, Ev("a", 990, ET::HIT)));
    EXPECT_TRUE(merger.Merge(990, Ev("a", 990, ET::DEAD)));   // takes the attack with it
    EXPECT_FALSE(merger.Merge(990, Ev("a", 990, ET::MOVE)));  // dead at that moment
    EXPECT_FALSE(merger.Merge(1000, Ev("a", 1000, ET::STUN)));
    EXPECT_TRUE(merger.Merge(980, Ev("a", 980, ET::STUN)));  // a moment of its own
    const int last = 1000 + 50 * (later - 1);
    merger.Finish(last);
    expected += " 980:STUN 990:DEAD 990:HIT" + tail + " " + std::to_string(last) + ":ROUND_END";
    EXPECT_EQ(Types(a), expected);
  }
}

TEST(TickEventMerger, UnknownEmptyAndDuplicateUnits) {
  TickEventList a, again;
  TickEventMerger merger;
  EXPECT_TRUE(merger.AddUnit("a", &a));
  EXPECT_FALSE(merger.AddUnit("a", &again));
  EXPECT_FALSE(merger.AddUnit("b", nullptr));
  EXPECT_FALSE(merger.Merge(0, Ev("", 0, ET::MOVE)));
  EXPECT_FALSE(merger.Merge(0, Ev("zz", 0, ET::MOVE)));
  EXPECT_FALSE(merger.Merge(0, nullptr));
  merger.Finish(0);
  EXPECT_EQ(Types(a), "0:ROUND_START 0:ROUND_END");
  EXPECT_TRUE(again.empty());
}

// Ids that differ in one byte only (first, middle or last), in length only, or share
// their first and last eight bytes each reach their own unit, and nothing else does.
TEST(TickEventMerger, IdsThatLookAlikeReachTheirOwnUnits) {
  std::vector<std::string> ids = {"a", "ab", "abc", "r0u1", "r0u10", std::string("r0u1\0", 5)};
  for (const std::size_t n : {7u, 8u, 9u, 15u, 16u, 17u, 24u, 40u}) {
    const std::string base(n, 'x');
    ids.push_back(base);
    for (const std::size_t at : {std::size_t{0}, n / 2, n - 1}) {
      std::string changed = base;
      changed[at] = 'y';
      ids.push_back(changed);
    }
  }
  ids.push_back(std::string("fight0-unit-") + std::string(20, 'm') + "-end");
  ids.push_back(std::string("fight0-unit-") + std::string(19, 'm') + "n-end");  // same ends, same length
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());

  std::vector<TickEventList> lists(ids.size());
  TickEventMerger merger;
  for (std::size_t u = 0; u < ids.size(); ++u) ASSERT_TRUE(merger.AddUnit(ids[u], &lists[u])) << ids[u];
  for (std::size_t u = 0; u < ids.size(); ++u) {
    auto e = Ev("", 100, ET::MANA);
    e->UnitID = ids[u];
    e->Data = ManaEventInfo{static_cast<int>(u)};
    EXPECT_TRUE(merger.Merge(100, e)) << ids[u];
  }
  for (const char* stranger : {"", "r0u", "r0u100", "abcd", "xxxxxxxxyxxxxxxxy"}) {
    EXPECT_FALSE(merger.Merge(100, Ev(stranger, 100, ET::MANA))) << stranger;
  }
  merger.Finish(100);
  for (std::size_t u = 0; u < ids.size(); ++u) {
    SCOPED_TRACE(ids[u]);
    ASSERT_EQ(lists[u].size(), 3u);  // the frame and its own event
    ASSERT_NE(lists[u][1]->ManaEvent(), nullptr);
    EXPECT_EQ(lists[u][1]->ManaEvent()->Amount, static_cast<int>(u));
  }
}

TEST(TickEventMerger, FrameEventsAreSharedAndSortAfterTheirMoment) {
  TickEventList a, b;
  TickEventMerger merger;
  merger.AddUnit("a", &a);
  merger.AddUnit("b", &b);
  merger.Merge(0, Ev("a", 0, ET::BOOST));
  merger.Merge(0, Ev("a", 0, ET::MOVE));
  merger.Merge(900, Ev("b", 900, ET::HIT));
  merger.Merge(900, Ev("b", 1300, ET::ULTIMATE_START));  // moved past the last tick
  merger.Finish(900);
  EXPECT_EQ(Types(a), "0:MOVE 0:BOOST 0:ROUND_START 900:ROUND_END");
  EXPECT_EQ(Types(b), "0:ROUND_START 900:HIT 900:ROUND_END 1300:ULTIMATE_START");
  EXPECT_EQ(a[2], b[0]);
  EXPECT_EQ(a[3], b[2]);
}

TEST(TickEventMerger, EqualTimeAndTypeKeepReadingOrder) {
  TickEventList a;
  TickEventMerger merger;
  merger.AddUnit("a", &a);
  std::vector<std::shared_ptr<TickEvent>> hits;
  for (int i = 0; i < 40; ++i) {
    auto hit = Ev("a", 100 * (i % 3), ET::HIT);
    hit->Data = HitEventInfo{.Damage = i};
    hits.push_back(hit);
    merger.Merge(hit->TickTime, hit);
  }
  merger.Finish(200);
  int lastDamage[3] = {-1, -1, -1};
  for (const auto& e : a) {
    if (e->Type != ET::HIT) continue;
    int slot = e->TickTime / 100;
    EXPECT_GT(e->HitEvent()->Damage, lastDamage[slot]);
    lastDamage[slot] = e->HitEvent()->Damage;
  }
}

// Many deaths against many events at one moment: every event is visited a bounded
// number of times, and the outcome is the one the rules give.
TEST(TickEventMerger, RepeatedDeathsAtOneMoment) {
  TickEventList a;
  TickEventMerger merger;
  merger.AddUnit("a", &a);
  const int rounds = 20000;
  for (int i = 0; i < rounds; ++i) {
    merger.Merge(5, Ev("a", 5, ET::ATTACK));  // dropped after the first death
    merger.Merge(5, Ev("a", 5, ET::HIT));
    merger.Merge(5, Ev("a", 5, ET::DEAD));
  }
  merger.Finish(5);
  ASSERT_EQ(a.size(), static_cast<std::size_t>(2 * rounds + 2));
  EXPECT_EQ(a.front()->Type, ET::ROUND_START);
  EXPECT_EQ(a[1]->Type, ET::DEAD);
  EXPECT_EQ(a.back()->Type, ET::ROUND_END);
}

// Whatever order events arrive in, a unit's list ends up as a stable sort of what was
// merged plus the frame, by time in seconds, then type: nearly ordered lists, shuffled
// ones (past the insertion budget), negative times and times beyond 8,000 s, where
// milliseconds apart can be the same second in playback.
TEST(TickEventMerger, OrderIsAStableSortByTimeThenType) {
  struct Shape {
    const char* name;
    int count;
    int firstTime;
    int step;     // between ticks
    int shuffle;  // 0: in tick order; else events land this many ticks early or late
  };
  const Shape shapes[] = {
      {"in order", 300, 0, 50, 0},
      {"moved ultimates", 300, 0, 50, 3},
      {"shuffled", 400, 0, 10, 400},
      {"negative times", 200, -5000, 50, 2},
      {"beyond 8000 s", 300, 8'000'000 - 100, 1, 5},
      {"far and shuffled", 300, 2'000'000'000, 3, 300},
  };
  const ET types[] = {ET::MOVE, ET::ATTACK, ET::HIT, ET::MANA, ET::ULTIMATE_START, ET::BOOST, ET::EFFECT};
  for (const auto& shape : shapes) {
    SCOPED_TRACE(shape.name);
    std::srand(7);
    TickEventList list;
    TickEventMerger merger;
    merger.AddUnit("a", &list);
    TickEventList merged;
    int last = shape.firstTime;
    for (int i = 0; i < shape.count; ++i) {
      const int tick = shape.firstTime + (i / 3) * shape.step;
      int time = tick;
      if (shape.shuffle > 0) {
        const long long moved =
            static_cast<long long>(tick) +
            static_cast<long long>(std::rand() % (2 * shape.shuffle + 1) - shape.shuffle) * shape.step;
        time = static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, moved)));
      }
      auto e = Ev("a", time, types[std::rand() % 7]);
      e->Data = HitEventInfo{.Damage = i};  // tells equal events apart
      merged.push_back(e);
      ASSERT_TRUE(merger.Merge(tick, e));
      last = std::max(last, tick);
    }
    merger.Finish(last);

    TickEventList expected = merged;
    std::shared_ptr<TickEvent> start, end;
    for (const auto& e : list) {
      if (e->Type == ET::ROUND_START) start = e;
      if (e->Type == ET::ROUND_END) end = e;
    }
    ASSERT_TRUE(start && end);
    EXPECT_EQ(end->TickTime, last);
    expected.push_back(start);
    expected.push_back(end);
    std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
      if (a->TickTimeInSeconds() != b->TickTimeInSeconds()) return a->TickTimeInSeconds() < b->TickTimeInSeconds();
      return static_cast<int>(a->Type) < static_cast<int>(b->Type);
    });
    ASSERT_EQ(list.size(), expected.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
      ASSERT_EQ(list[i], expected[i]) << "at " << i << ": " << list[i]->DebugString() << " vs "
                                      << expected[i]->DebugString();
    }
  }
}

// Golden rounds: each testdata/rounds/<name>.json holds a "round" message; the
// dump of its reports read by the merger alone must equal <name>.expected, the same
// text the parser's reading gives.
TEST(TickEventMerger, GoldenRounds) {
  for (const auto& golden : ListGoldenRounds()) {
    SCOPED_TRACE(golden.name);
    engine::Json message = J(golden.message);
    BattleInfo info;
    info.ResetForNewRound();
    std::vector<DumpedReport> reports;
    for (const auto& report : message["reports"].Elements()) {
      if (!report.NotNull()) continue;
      DumpedReport dumped;
      TickEventMerger merger;
      for (const auto& unit : report["units"].Elements()) {
        std::string id = unit["id"].GetString();
        auto list = std::make_shared<TickEventList>();
        if (merger.AddUnit(id, list.get())) dumped.units.emplace_back(id, list);
      }
      dumped.id = report["id"].GetString();
      dumped.lastTick = merger.ReadReportEvents(report, info);
      merger.Finish(dumped.lastTick);
      reports.push_back(std::move(dumped));
    }
    CheckGolden(golden, DumpRound(reports, info));
  }
}

}  // namespace
}  // namespace Skarnvald
