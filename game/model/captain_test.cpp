/*
 * Covers the captain's text ids, the reading of one object and of a list, and cloning. Single
 * objects are parsed from inline JSON, while the list comes from a shared fixture.
 */
#include "game/model/captain.h"

#include <gtest/gtest.h>

#include "battle/test_fixtures.h"

namespace Skarnvald {
namespace {

using CT = Captain::CaptainType;

TEST(CaptainTest, TextIdsAreExact) {
  const struct {
    CT type;
    const char* id;
  } rows[] = {
      {CT::VAELORIN_PRIME, "vaelorin_prime"},
      {CT::VETHRISA, "vethrisa"},
      {CT::ORDRUGG, "ordrugg_one"},
      {CT::SYRRENE, "syrrene_vexmire"},
      {CT::ELOWICK, "elowick"},
      {CT::GNASHCROWN, "gnashcrown"},
      {CT::ZHAOLOCH, "zhaoloch"},
      {CT::LORD_VAELORIN_SKARRETH, "lord_vaelorin_on_skarreth"},
      {CT::YLLEBRAND, "yllebrand"},
  };
  int value = 1;
  for (const auto& row : rows) {
    // Rows stand in enum order, so the counter pins the numeric values 1 to 9 as well as the
    // texts.
    EXPECT_EQ(static_cast<int>(row.type), value++);
    EXPECT_EQ(Captain::GetTypeFromStringID(row.id), row.type) << row.id;
    EXPECT_EQ(Captain::GetStringID(row.type), row.id);
  }
  // Near misses: other letter case, the bare name without its suffix, the empty text and a
  // trailing space must all fail the exact match.
  for (const char* other : {"Ordrugg_One", "ORDRUGG_ONE", "ordrugg", "syrrene", "", "vethrisa "}) {
    EXPECT_EQ(Captain::GetTypeFromStringID(other), CT::NONE) << '"' << other << '"';
  }
}

TEST(CaptainTest, ReadsACaptainObject) {
  auto c = Captain::CaptainFromToken(engine::Json::Parse(
      R"({"type":"ordrugg_one","name":"Ordrugg","health":100,"gold":3,"alliance":"chaos","faction":"draggoth","commander_id":51})"));
  EXPECT_EQ(c->Type, CT::ORDRUGG);
  EXPECT_EQ(c->TypeStringID, "ordrugg_one");
  EXPECT_EQ(c->Name, "Ordrugg");
  EXPECT_EQ(c->Health, 100);
  EXPECT_EQ(c->Gems, 3);
  EXPECT_EQ(c->Alliance, Alliance::Type::CHAOS);
  EXPECT_EQ(c->Faction, Faction::Type::DRAGGOTH);
  EXPECT_EQ(c->StartingUnit, Unit::UnitType::ROTCANTOR);
  EXPECT_EQ(c->ContentAddress, "");

  // The capital Z defeats the exact match, so the type is NONE while the sent text survives. The
  // null gold leaves Gems at its default of 0.
  auto unknown = Captain::CaptainFromToken(engine::Json::Parse(R"({"type":"Zhaoloch","gold":null})"));
  EXPECT_EQ(unknown->Type, CT::NONE);
  EXPECT_EQ(unknown->TypeStringID, "Zhaoloch");
  EXPECT_EQ(unknown->Gems, 0);
}

TEST(CaptainTest, ListSkipsNullAndEmptyElements) {
  engine::Json reply = testing::LoadFixture("get_units.json");
  CaptainList list = Captain::CaptainsFromToken(reply["data"]["captains"]);
  // Two captains remain after filtering, in the order of the reply.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->Type, CT::ORDRUGG);
  EXPECT_EQ(list[1]->Type, CT::VAELORIN_PRIME);
}

TEST(CaptainTest, CloneIsIndependentAndOffsetIsVertical) {
  Captain original;
  original.Name = "a";
  original.ModelHeightOffsetUI = 0.4f;
  auto copy = original.Clone();
  // Changing the copy's name must not reach the original; the height offset set before cloning
  // must arrive in the copy, in y alone.
  copy->Name = "b";
  EXPECT_EQ(original.Name, "a");
  EXPECT_EQ(copy->ModelHeightOffset3D(), engine::Vector3(0, 0.4f, 0));
}

}  // namespace
}  // namespace Skarnvald
