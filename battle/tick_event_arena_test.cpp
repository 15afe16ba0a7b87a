#include "battle/tick_event_arena.h"

#include <gtest/gtest.h>

#include <memory>

#include "battle/battle_info.h"
#include "battle/battle_parser.h"
#include "battle/testdata/parse_json.h"
#include "battle/tick_event.h"
#include "game/model/battle_report.h"
#include "game/model/unit.h"

namespace Skarnvald {
namespace {

// A shared_ptr's use count counts every owner of the storage it points into: the
// arena's own hold on its block, and each event of that block.
TEST(TickEventArena, EventsOfAnArenaShareABlockThatTheArenaLetsGoWhenItCloses) {
  std::shared_ptr<TickEvent> a, b;
  {
    TickEventArena arena;
    a = TickEventArena::New();
    b = TickEventArena::New();
    EXPECT_EQ(a.use_count(), 3);
    EXPECT_EQ(a->Type, TickEvent::EventType::NONE);
    EXPECT_TRUE(a->UnitID.empty());
    EXPECT_EQ(a->Data.index(), 0u);
  }
  EXPECT_EQ(a.use_count(), 2) << "only the two events hold their block";
  b.reset();
  EXPECT_EQ(a.use_count(), 1);

  auto alone = TickEventArena::New();
  EXPECT_EQ(alone.use_count(), 1) << "outside an arena an event is its own allocation";
}

TEST(TickEventArena, TheInnermostArenaServesAndTheOuterOneServesAgainAfterIt) {
  TickEventArena outer;
  auto first = TickEventArena::New();
  {
    TickEventArena inner;
    auto nested = TickEventArena::New();
    EXPECT_EQ(nested.use_count(), 2);  // the inner block: its arena and this event
    EXPECT_EQ(first.use_count(), 2);   // the outer block is untouched
  }
  auto second = TickEventArena::New();
  EXPECT_EQ(first.use_count(), 3);  // outer arena, first, second
}

// The fuzzer's leak check needs every input to give back what it took: nothing of a
// read may stay allocated once its match state is gone.
TEST(TickEventArena, AReadReportKeepsNoStorageOnceItsMatchStateIsGone) {
  std::weak_ptr<TickEvent> unitEvent, effectEvent;
  {
    auto info = std::make_unique<BattleInfo>();
    info->ResetForNewRound();
    BattleParser parser;
    std::shared_ptr<BattleReport> report;
    parser.ParseBattleReport(testing::ParseJson(R"({"id":"r","units":[{"id":"a"},{"id":"b"}],
        "ticks":[{"t":100,"e":[{"uid":"a","type":"hit","by":"b","damage":5,"damageType":"fire"},
                               {"uid":"b","effect":"stun","duration":1}]}]})"),
                             *info, [&](const std::shared_ptr<BattleReport>& r) { report = r; });
    ASSERT_NE(report, nullptr);
    const auto& events = report->AllUnits.Find("a")->TickEvents;
    ASSERT_EQ(events.size(), 3u);
    unitEvent = events[1];
    ASSERT_TRUE(info->EffectTickEvents.has_value());
    ASSERT_EQ(info->EffectTickEvents->size(), 2u);
    effectEvent = info->EffectTickEvents->back();
    EXPECT_FALSE(unitEvent.expired());
  }
  EXPECT_TRUE(unitEvent.expired());
  EXPECT_TRUE(effectEvent.expired());
}

}  // namespace
}  // namespace Skarnvald
