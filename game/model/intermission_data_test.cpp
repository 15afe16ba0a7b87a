/*
 * Feeds JSON through the intermission reader and checks three groups: a full message loaded from a
 * fixture, documents that lack the data, and the option texts. The first group depends on the
 * fixture's element order, because it picks options by index. Checks that guard a dereference or
 * an index are ASSERT, which leaves the test at once; the others are EXPECT, so one run can report
 * several mismatches.
 */
#include "game/model/intermission_data.h"

#include <gtest/gtest.h>

#include "battle/test_fixtures.h"

namespace Skarnvald {
namespace {

using OT = IntermissionData::OptionType;

TEST(IntermissionData, ReadsOrderOptionsAndPick) {
  auto d = IntermissionData::IntermissionDataFromToken(testing::LoadFixture("intermission.json"));
  ASSERT_TRUE(d.PlayerOrder.has_value());
  EXPECT_EQ(*d.PlayerOrder, (std::vector<std::string>{"p3", "p1", "p2"}));
  EXPECT_EQ(d.LatestActivePlayerID, "p1");

  ASSERT_TRUE(d.Options.has_value());
  ASSERT_EQ(d.Options->size(), 4u);  // the null element is dropped
  const auto& gold = (*d.Options)[0];
  EXPECT_EQ(gold.ID, "o1");
  EXPECT_EQ(gold.Type, OT::GOLD);
  EXPECT_EQ(gold.Gold, 6);

  const auto& army = (*d.Options)[1];
  EXPECT_EQ(army.Type, OT::ARMY_SIZE_UPGRADE);
  EXPECT_EQ(army.ArmySizeUpgrade, 1);
  // Units is unset here, which a caller can tell apart from a list of zero units.
  EXPECT_FALSE(army.Units.has_value());

  const auto& unit = (*d.Options)[2];
  EXPECT_EQ(unit.Type, OT::UNIT);
  ASSERT_TRUE(unit.Units.has_value());
  EXPECT_EQ(*unit.Units, (std::vector<int>{9, 51, 82}));

  EXPECT_EQ((*d.Options)[3].Type, OT::NONE);  // "ArmySize": other case
  EXPECT_EQ((*d.Options)[3].Health, 4);

  ASSERT_TRUE(d.LatestPickedOption.has_value());
  EXPECT_EQ(d.LatestPickedOption->Type, OT::RANDOM);
  EXPECT_TRUE(d.LatestPickedOption->WasRandom);
  EXPECT_EQ(d.LatestPickedOption->PickedBy, "p3");
}

TEST(IntermissionData, AbsentKeysStayAbsent) {
  // Four ways to carry no data: no keys, keys holding null, a null document, and an array at the
  // top level. The streamed text names the input that failed.
  for (const char* text : {"{}", R"({"playerOrder":null,"options":null,"option":null})", "null", "[1]"}) {
    auto d = IntermissionData::IntermissionDataFromToken(engine::Json::Parse(text));
    EXPECT_FALSE(d.PlayerOrder.has_value()) << text;
    EXPECT_FALSE(d.Options.has_value()) << text;
    EXPECT_FALSE(d.LatestPickedOption.has_value()) << text;
    EXPECT_EQ(d.LatestActivePlayerID, "") << text;
  }
}

TEST(IntermissionData, OptionTypeTexts) {
  EXPECT_EQ(IntermissionData::GetOptionTypeFromString("random"), OT::RANDOM);
  EXPECT_EQ(IntermissionData::GetOptionTypeFromString("gold"), OT::GOLD);
  EXPECT_EQ(IntermissionData::GetOptionTypeFromString("health"), OT::HEALTH);
  EXPECT_EQ(IntermissionData::GetOptionTypeFromString("armySize"), OT::ARMY_SIZE_UPGRADE);
  EXPECT_EQ(IntermissionData::GetOptionTypeFromString("unit"), OT::UNIT);
  for (const char* text : {"", "Gold", "units", "army_size"}) {
    EXPECT_EQ(IntermissionData::GetOptionTypeFromString(text), OT::NONE) << text;
  }
}

}  // namespace
}  // namespace Skarnvald
