/*
 * Runs small fights against a fixed catalogue of three units and checks what comes back. Apart
 * from the last test, which compares raw text, each test parses the report as JSON and looks at
 * its top-level fields, at the events of one unit picked out by the Events helper, or at both. The
 * helper keeps the order of the report, so front() and back() stand for the first and the last
 * event of a kind, and the checks on timing rest on that.
 */
#include "tools/test_server/demo_fight.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/json.h"

namespace test_server {
namespace {

// Three kinds of unit: a melee fighter, a ranged shooter that fills its mana in two
// attacks, and a frail one.
DemoCatalogue Catalogue() {
  DemoCatalogue c;
  // EXPECT_TRUE and not ASSERT_TRUE: a fatal assertion returns without a value, which does not
  // compile in a function that returns the catalogue.
  EXPECT_TRUE(c.Load(engine::Json::Parse(R"({"units":[
    {"id":1,"cost":1,"health":[600,1080,1940],"armor":[5,10,20],"attackDamage":[60,120,240],
     "attackSpeed":1.0,"attackRange":1,"movementSpeed":2.5,"manaMax":0,"damageType":"normal"},
    {"id":2,"cost":2,"health":[500,900,1620],"armor":[2,4,8],"attackDamage":[50,100,200],
     "attackSpeed":1.0,"attackRange":3,"movementSpeed":2.5,"manaMax":20,"damageType":"fire"},
    {"id":3,"cost":1,"health":[50,90,160],"armor":[0,0,0],"attackDamage":[1,2,4],
     "attackSpeed":1.0,"attackRange":1,"movementSpeed":2.5,"manaMax":0}]})")));
  return c;
}

// The report keeps the time on the tick and not on the event, so it is copied beside the event
// here; otherwise it would be lost once the events leave their ticks.
struct Event {
  int t;
  engine::Json e;
};

// Flattens the ticks into the events of one unit; an empty type lets all of that unit's events
// through. A blow is looked up under two uids: "attack" belongs to the striker and names the
// victim in "target", "hit" belongs to the victim and names the striker in "by".
std::vector<Event> Events(const engine::Json& report, const std::string& uid, const std::string& type) {
  std::vector<Event> out;
  for (const auto& tick : report["ticks"].Elements())
    for (const auto& e : tick["e"].Elements())
      if (e["uid"].GetString() == uid && (type.empty() || e["type"].GetString() == type))
        out.push_back({tick["t"].GetInt(), e});
  return out;
}

TEST(DemoFight, TheSecondTeamStandsMirroredOnTheFarHalfAndBothPlayersAreNamed) {
  const DemoCatalogue c = Catalogue();
  // The second fighter is given in its owner's frame at (4, 0); the mirror makes that (5 - 4, 5 -
  // 0) = (1, 5), the tile expected below.
  DemoFightResult r = RunDemoFight(c, "f1", "me", {{"a", "me", 1, 1, 1, 2}}, "them", {{"b", "them", 1, 1, 4, 0}});
  engine::Json report = engine::Json::Parse(r.report);
  ASSERT_TRUE(report.IsObject()) << r.report;
  EXPECT_EQ(report["id"].GetString(), "f1");
  EXPECT_EQ(report["players"][0].GetString(), "me");
  EXPECT_EQ(report["players"][1].GetString(), "them");
  ASSERT_EQ(report["units"].size(), 2u);
  EXPECT_EQ(report["units"][0]["pid"].GetString(), "me");
  EXPECT_EQ(report["units"][0]["x"].GetInt(), 1);
  EXPECT_EQ(report["units"][0]["y"].GetInt(), 2);
  EXPECT_EQ(report["units"][1]["x"].GetInt(), 1) << "column 4 of the far side is column 1 seen from the near one";
  EXPECT_EQ(report["units"][1]["y"].GetInt(), 5);
  EXPECT_EQ(report["time"].GetInt(), r.duration_ms);
  EXPECT_GT(r.duration_ms, 0);
}

TEST(DemoFight, MeleeUnitsWalkToTheirEnemyBeforeTheyStrikeAndTheLoserDies) {
  const DemoCatalogue c = Catalogue();
  // After the mirror b stands at (3, 5), three rows away from a at (2, 2), so a range of 1 forces
  // a walk. Its kind has by far the least health and no armour, which settles who wins.
  DemoFightResult r = RunDemoFight(c, "f", "me", {{"a", "me", 1, 2, 2, 2}}, "them", {{"b", "them", 3, 1, 2, 0}});
  engine::Json report = engine::Json::Parse(r.report);
  const auto moves = Events(report, "a", "move");
  const auto attacks = Events(report, "a", "attack");
  ASSERT_FALSE(moves.empty()) << r.report;
  ASSERT_FALSE(attacks.empty()) << r.report;
  EXPECT_LT(moves.front().t, attacks.front().t) << "first the walk, then the blow";
  EXPECT_EQ(attacks.front().e["target"].GetString(), "b");
  // The fallback is the wrong answer on purpose: a report without the field fails here. The -1 for
  // the health below does the same, since 0 is the value expected there.
  EXPECT_FALSE(attacks.front().e["isRanged"].GetBool(true));
  const auto deaths = Events(report, "b", "dead");
  ASSERT_EQ(deaths.size(), 1u);
  const auto hits = Events(report, "b", "hit");
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.back().e["health"].GetInt(-1), 0) << "the last hit leaves no health";
  EXPECT_EQ(hits.back().t, deaths.front().t);
  EXPECT_EQ(hits.front().e["by"].GetString(), "a");
  EXPECT_EQ(r.winner, 0);
  EXPECT_EQ(r.survivor_levels, 2) << "the level-2 winner stands";
  EXPECT_GE(r.duration_ms, deaths.front().t);
  for (const auto& hit : Events(report, "a", "hit"))
    EXPECT_LE(hit.t, deaths.front().t) << "a fallen melee unit strikes no more";
  for (const auto& e : Events(report, "a", ""))
    EXPECT_LE(e.t, r.duration_ms) << "the report lasts as long as its events";
}

TEST(DemoFight, RangedUnitsShootFromWhereTheyStandAndCastTheirUltimateOnceTheManaIsFull) {
  const DemoCatalogue c = Catalogue();
  // Two rows apart in the middle of the board: within the shooter's range of 3.
  DemoFightResult r = RunDemoFight(c, "f", "me", {{"s", "me", 2, 1, 2, 2}}, "them", {{"t", "them", 1, 1, 2, 1}});
  engine::Json report = engine::Json::Parse(r.report);
  const auto attacks = Events(report, "s", "attack");
  // At least two are required, and fatally, because attacks[1] is read further down.
  ASSERT_GE(attacks.size(), 2u) << r.report;
  EXPECT_TRUE(attacks.front().e["isRanged"].GetBool());
  EXPECT_GT(attacks.front().e["projectileSpeed"].GetDouble(), 0.0);
  const auto moves = Events(report, "s", "move");
  if (!moves.empty()) {
    EXPECT_GT(moves.front().t, attacks.front().t) << "no walk before the first shot";
  }
  const auto casts = Events(report, "s", "ultimate_start");
  ASSERT_FALSE(casts.empty()) << "two attacks fill a mana of 20";
  EXPECT_GT(casts.front().t, attacks[1].t);
  // The spell id ties the ultimate together: the start, the firing and the hit on the target must
  // all carry the same one.
  const int spell = casts.front().e["spell"]["id"].GetInt();
  const auto fires = Events(report, "s", "ultimate_fire");
  ASSERT_FALSE(fires.empty());
  EXPECT_EQ(fires.front().e["spell"]["id"].GetInt(), spell);
  EXPECT_GT(fires.front().t, casts.front().t);
  bool spellHit = false;
  for (const auto& hit : Events(report, "t", "hit")) spellHit |= hit.e["spellId"].GetInt() == spell;
  EXPECT_TRUE(spellHit) << "the ultimate strikes its target";
  EXPECT_EQ(Events(report, "t", "hit").front().e["damageType"].GetString(), "fire");
}

TEST(DemoFight, EmptySidesUnknownTypesAndStackedUnitsAreHandled) {
  const DemoCatalogue c = Catalogue();
  struct Case {
    const char* name;
    std::vector<DemoFighter> first, second;
    int winner;
    std::size_t units;
  };
  // In the last case both units start off the board: a at (9, -4), and z at (3, 6), which the
  // mirror turns into (2, -1). Both must still be given a tile and fight.
  const Case cases[] = {
      {"nobody", {}, {}, -1, 0},
      {"one side empty", {{"a", "me", 1, 1, 0, 0}}, {}, 0, 1},
      {"an unknown type stays out", {{"a", "me", 1, 1, 0, 0}}, {{"x", "them", 99, 1, 0, 0}}, 0, 1},
      {"two units on one tile", {{"a", "me", 1, 1, 2, 1}, {"b", "me", 1, 1, 2, 1}}, {}, 0, 2},
      {"a tile off the board", {{"a", "me", 1, 1, 9, -4}}, {{"z", "them", 3, 1, 3, 6}}, 0, 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    DemoFightResult r = RunDemoFight(c, "f", "me", k.first, "them", k.second);
    engine::Json report = engine::Json::Parse(r.report);
    ASSERT_TRUE(report.IsObject()) << r.report;
    EXPECT_EQ(r.winner, k.winner);
    ASSERT_EQ(report["units"].size(), k.units);
    for (const auto& u : report["units"].Elements()) {
      EXPECT_GE(u["x"].GetInt(), 0);
      EXPECT_LT(u["x"].GetInt(), 6);
      EXPECT_GE(u["y"].GetInt(), 0);
      EXPECT_LT(u["y"].GetInt(), 6);
    }
    // Only units of one owner are compared, which picks out the stacked pair. With y below 6, x *
    // 6 + y is a different number for each tile: (2, 1) gives 13.
    if (k.units == 2 && report["units"][0]["pid"].GetString() == report["units"][1]["pid"].GetString()) {
      EXPECT_NE(report["units"][0]["x"].GetInt() * 6 + report["units"][0]["y"].GetInt(),
                report["units"][1]["x"].GetInt() * 6 + report["units"][1]["y"].GetInt())
          << "each unit on a tile of its own";
    }
  }
}

TEST(DemoFight, TheSameBoardsGiveTheSameReport) {
  const DemoCatalogue c = Catalogue();
  const std::vector<DemoFighter> a = {{"a", "me", 1, 1, 0, 2}, {"b", "me", 2, 1, 3, 0}};
  const std::vector<DemoFighter> b = {{"c", "them", 1, 2, 1, 2}, {"d", "them", 2, 1, 4, 1}};
  // Comparing the text makes the order of fields and events count as well, not just the outcome.
  EXPECT_EQ(RunDemoFight(c, "f", "me", a, "them", b).report, RunDemoFight(c, "f", "me", a, "them", b).report);
}

}  // namespace
}  // namespace test_server
