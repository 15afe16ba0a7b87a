/*
 * Checks unit reading against a JSON fixture and small inline objects. The plain tests read
 * catalogue units or use a bare Unit; those on the fixture class load a catalogue first, because
 * match units are copied from it. Log captures count the errors where a bad level or an unknown
 * type must be reported once.
 */
#include "game/model/unit.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "battle/test_fixtures.h"
#include "engine/core/world.h"
#include "engine/testing/log_capture.h"
#include "online/army_manager.h"

namespace Skarnvald {
namespace {

using UT = Unit::UnitType;

// Returns null for a type the catalogue lacks, so tests that dereference the result directly rely
// on types present in the fixture.
std::shared_ptr<Unit> ReadBattle(const std::string& text) {
  return Unit::BattleUnitFromToken(engine::Json::Parse(text));
}

class UnitTest : public ::testing::Test {
 protected:
  // Both checks are fatal: without this catalogue in place, each read of a typed match unit would
  // return null and the tests would dereference it.
  void SetUp() override {
    ASSERT_EQ(ArmyManager::Instance(), &army_);
    ASSERT_TRUE(army_.ReadCatalogue(testing::LoadFixture("get_units.json")));
  }
  engine::World world_;  // the catalogue is the world's link
  // Declared after world_, so it is constructed once the world exists and destroyed before it.
  ArmyManager army_;
};

// The lists must be non-null but empty, while the tables stay null and make the per-level getters
// return 0.
TEST(UnitDefaultsTest, NewUnitIsLevelOneWithEmptyListsAndNoTables) {
  Unit unit;
  EXPECT_EQ(unit.Level(), 1);
  ASSERT_NE(unit.Classes, nullptr);
  ASSERT_NE(unit.ClassSynergies, nullptr);
  EXPECT_TRUE(unit.Classes->empty());
  EXPECT_EQ(unit.HealthMax(), 0);
  EXPECT_EQ(unit.ArmorMax(), 0);
  EXPECT_EQ(unit.CurrentPlayState, Unit::Location::NONE);
}

TEST(UnitReaderTest, CatalogueUnitsInReplyOrderSkippingNullAndEmpty) {
  engine::Json reply = testing::LoadFixture("get_units.json");
  UnitList units = Unit::UnitsFromToken(reply["data"]["units"]);
  // Counts only the usable elements, so the indexes below are positions in the result, not in the
  // reply.
  ASSERT_EQ(units.size(), 5u);
  EXPECT_EQ(units[0]->Type, UT::MIRETHANE);
  EXPECT_EQ(units[1]->Type, UT::VELMOOR_HUNTERS);
  EXPECT_EQ(units[4]->Type, UT::VINDICAR);

  const Unit& m = *units[0];
  EXPECT_EQ(m.TypeID, 9);
  EXPECT_EQ(m.Name, "Mirethane");
  EXPECT_EQ(m.Alliance, Alliance::Type::CHAOS);
  EXPECT_EQ(m.Faction, Faction::Type::VRASMOTH);
  EXPECT_EQ(*m.Classes, std::vector<Class::Type>{Class::Type::HUNTER});
  EXPECT_EQ(m.Cost, 3);
  EXPECT_EQ(*m.Health, (Unit::PerLevel{500, 900, 1620}));
  // Catalogue reading starts current health at the level 1 entry of the table.
  EXPECT_EQ(m.HealthCurrent, 500);
  EXPECT_EQ(*m.Armor, (Unit::PerLevel{5, 10, 20}));
  // The fourth damage entry is not read.
  EXPECT_EQ(*m.AttackDamage, (Unit::PerLevel{60, 120, 240}));
  EXPECT_FLOAT_EQ(m.AttackSpeed, 1.25f);
  EXPECT_FLOAT_EQ(m.AttackAnimationApex, 0.4f);
  EXPECT_EQ(m.AttackRange, 3);
  EXPECT_FLOAT_EQ(m.MovementSpeed, 2.5f);
  EXPECT_EQ(m.ManaMax, 100);
  EXPECT_EQ(m.DamageType, "piercing");
  EXPECT_EQ(m.Level(), 1);

  // Null alliance, a faction text in the wrong case, no tables: defaults, no crash.
  const Unit& v = *units[4];
  EXPECT_EQ(v.Alliance, Alliance::Type::NONE);
  // Text matching is exact, so a wrong case falls back to NONE.
  EXPECT_EQ(v.Faction, Faction::Type::NONE);
  EXPECT_TRUE(v.Classes->empty());
  EXPECT_EQ(v.Health, nullptr);
  EXPECT_EQ(v.HealthMax(), 0);
  EXPECT_EQ(v.HealthCurrent, 0);
}

// A short array, an empty one and a plain number all still produce a three-entry table, with 0
// wherever no number could be read.
TEST(UnitReaderTest, ShortOrBrokenLevelTablesReadAsZero) {
  auto unit = Unit::UnitFromToken(engine::Json::Parse(R"({"id":1,"health":[100,null],"armor":[],"attackDamage":7})"));
  EXPECT_EQ(*unit->Health, (Unit::PerLevel{100, 0, 0}));
  EXPECT_EQ(*unit->Armor, (Unit::PerLevel{0, 0, 0}));
  EXPECT_EQ(*unit->AttackDamage, (Unit::PerLevel{0, 0, 0}));
  // Level 3 reads index 2, which the two-element array never supplied.
  unit->SetLevel(3);
  EXPECT_EQ(unit->HealthMax(), 0);
}

// The JSON sets each match field except "health", so what is left over shows what comes from the
// copy.
TEST_F(UnitTest, MatchUnitStartsAsACopyOfItsCatalogueEntry) {
  auto unit = ReadBattle(R"({"type":9,"id":"u-17","pid":"p-2","level":2,"mspeed":3.5,"aspeed":0.8,"cost":6,
                             "armor":7,"mana":40,"manaMax":120,"x":2,"y":1,"isUpgrade":true,"willUpgrade":false})");
  EXPECT_EQ(unit->Type, UT::MIRETHANE);
  EXPECT_EQ(unit->Name, "Mirethane");
  // UnitFromToken does not set the synergy, so it must arrive with the catalogue's record.
  EXPECT_EQ(unit->FactionSynergy, Synergy::SynergyType::FACTION_VRASMOTH);
  EXPECT_EQ(unit->BattleID, "u-17");
  EXPECT_EQ(unit->PlayerOwnerID, "p-2");
  EXPECT_EQ(unit->Level(), 2);
  // Level 2 selects index 1 of the copied tables: 900 from {500, 900, 1620} and 10 from {5, 10,
  // 20}.
  EXPECT_EQ(unit->HealthMax(), 900);
  EXPECT_EQ(unit->ArmorMax(), 10);
  // Without "health" the catalogue's level-1 value stays.
  EXPECT_EQ(unit->HealthCurrent, 500);
  EXPECT_EQ(unit->ArmorCurrent, 7);
  EXPECT_EQ(unit->ManaCurrent, 40);
  // The match value replaces the catalogue's 100.
  EXPECT_EQ(unit->ManaMax, 120);
  EXPECT_FLOAT_EQ(unit->MovementSpeed, 3.5f);
  EXPECT_FLOAT_EQ(unit->AttackSpeed, 0.8f);
  EXPECT_EQ(unit->Cost, 6);
  EXPECT_EQ(unit->BoardPosition, engine::Vector2(2, 1));
  EXPECT_EQ(unit->BoardPosition3D(), engine::Vector3(2, 0, 1));
  EXPECT_FALSE(unit->StartOffBoard);
  EXPECT_TRUE(unit->IsUpgrade);
  EXPECT_FALSE(unit->WillUpgrade);
}

TEST_F(UnitTest, LevelThreeReadsTheLastTableEntry) {
  auto unit = ReadBattle(R"({"type":9,"level":3,"health":1000})");
  EXPECT_EQ(unit->AttackDamageForLevel(), 240);
  EXPECT_EQ(unit->HealthMax(), 1620);
  EXPECT_EQ(unit->HealthCurrent, 1000);
  // A null level is treated like a missing one, so SetLevel is not called and the copy keeps level
  // 1.
  auto noLevel = ReadBattle(R"({"type":9,"level":null})");
  EXPECT_EQ(noLevel->Level(), 1);
}

// Covers both negative, one negative, and one missing or null; in the last two cases the position
// stays at its default of (0, 0).
TEST_F(UnitTest, StartsOffBoardOnlyWhenBothCoordinatesAreNegative) {
  const struct {
    const char* coords;
    bool offBoard;
    engine::Vector2 position;
  } cases[] = {
      {R"("x":-1,"y":-1)", true, {-1, -1}}, {R"("x":-1,"y":2)", false, {-1, 2}},   {R"("x":3,"y":-2)", false, {3, -2}},
      {R"("x":-1)", false, {0, 0}},         {R"("x":-1,"y":null)", false, {0, 0}},
  };
  for (const auto& c : cases) {
    // Each case is a fragment of an object, spliced in after the type so that a coordinate can be
    // left out entirely.
    auto unit = ReadBattle(std::string(R"({"type":47,)") + c.coords + "}");
    EXPECT_EQ(unit->StartOffBoard, c.offBoard) << c.coords;
    EXPECT_EQ(unit->BoardPosition, c.position) << c.coords;
  }
}

TEST_F(UnitTest, CloneSharesTheCatalogueTablesAndLeavesTheEntryAlone) {
  // Compile-time guard: a writable table or list would let one match unit change its catalogue
  // entry and the other copies.
  static_assert(std::is_const_v<Unit::PerLevelTable::element_type>, "per-level tables are read-only");
  static_assert(std::is_const_v<Unit::ClassList::element_type>, "class lists are read-only");
  auto entry = army_.GetUnitFromTypeID(47);
  ASSERT_NE(entry, nullptr);
  auto copy = army_.CloneUnitData(47);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy.get(), entry.get());
  // Compares addresses, not contents: equal values in separate tables would fail.
  EXPECT_EQ(copy->Health.get(), entry->Health.get());
  EXPECT_EQ(copy->Armor.get(), entry->Armor.get());
  EXPECT_EQ(copy->AttackDamage.get(), entry->AttackDamage.get());
  EXPECT_EQ(copy->Classes.get(), entry->Classes.get());
  EXPECT_EQ(copy->ClassSynergies.get(), entry->ClassSynergies.get());

  copy->SetLevel(3);
  copy->HealthCurrent = 1;
  copy->BattleID = "changed";
  // Same table, different levels: the copy reads 1300 at index 2 while the entry still reads 400
  // at index 0.
  EXPECT_EQ(copy->HealthMax(), 1300);
  EXPECT_EQ(entry->Level(), 1);
  EXPECT_EQ(entry->HealthMax(), 400);
  EXPECT_EQ(entry->HealthCurrent, 400);
  EXPECT_EQ(entry->BattleID, "");
}

// Runs below and above the range, far out as well as one step, through the reader and then through
// SetLevel directly.
TEST_F(UnitTest, LevelOutsideOneToThreeIsClampedAndLogged) {
  const struct {
    int level;
    int expected;
  } cases[] = {{0, 1}, {-5, 1}, {4, 3}, {1000, 3}};
  for (const auto& c : cases) {
    // A fresh capture per case, so each count starts at zero.
    engine::LogCapture log;
    auto unit = ReadBattle(R"({"type":9,"id":"u-1","level":)" + std::to_string(c.level) + "}");
    EXPECT_EQ(unit->Level(), c.expected) << c.level;
    EXPECT_EQ(unit->HealthMax(), (*unit->Health)[c.expected - 1]) << c.level;
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << c.level;
    // Holds only because the reader stores the id before it applies the level.
    EXPECT_TRUE(log.Contains("u-1")) << c.level;
  }
  // A merge past the top level stays at 3.
  auto unit = ReadBattle(R"({"type":9,"level":3})");
  engine::LogCapture log;
  unit->SetLevel(unit->Level() + 1);
  EXPECT_EQ(unit->Level(), 3);
  EXPECT_EQ(unit->AttackDamageForLevel(), 240);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
  // A level within range logs nothing, so the count stays at 1.
  unit->SetLevel(2);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

TEST_F(UnitTest, UnknownTypeGivesNoUnitAndOneLoggedError) {
  engine::LogCapture log;
  // The match state is complete here, yet the unknown type alone discards the unit.
  EXPECT_EQ(ReadBattle(R"({"type":70,"id":"u-9","level":2,"health":33,"x":1,"y":1})"), nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains("70"));
  EXPECT_TRUE(log.Contains("u-9"));

  // One unknown type must not end the list: the next unit is still read, and the shared capture
  // goes from one error to two.
  UnitList units = Unit::BattleUnitsFromToken(engine::Json::Parse(R"([{"type":70,"id":"x"},{"type":2,"id":"a"}])"));
  ASSERT_EQ(units.size(), 1u);
  EXPECT_EQ(units[0]->BattleID, "a");
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
}

TEST_F(UnitTest, BattleUnitListSkipsNullAndEmpty) {
  // Null, the empty object and the number 7 are dropped; the object without a type is kept, with
  // type NONE.
  UnitList units = Unit::BattleUnitsFromToken(engine::Json::Parse(R"([{"type":2,"id":"a"},null,{},7,{"id":"b"}])"));
  ASSERT_EQ(units.size(), 2u);
  EXPECT_EQ(units[0]->Type, UT::PALLADINE);
  EXPECT_EQ(units[1]->BattleID, "b");
  EXPECT_EQ(units[1]->Type, UT::NONE);
}

// The numbers are the server's, so gaps must survive: 6 lies between two declared types and 70
// between the last two.
TEST(UnitTypeTest, NamesAndGaps) {
  EXPECT_EQ(Unit::GetTypeName(UT::WITCH_SIDHRA), "WITCH_SIDHRA");
  EXPECT_EQ(static_cast<int>(UT::VINDICAR), 82);
  EXPECT_EQ(static_cast<int>(UT::GRUBBINS), 7);
  EXPECT_EQ(Unit::GetTypeName(static_cast<UT>(6)), "");
  EXPECT_EQ(Unit::GetTypeName(static_cast<UT>(70)), "");
}

// Scales fill all three axes, while the height offset goes into y alone.
TEST(UnitScaleTest, DerivedVectors) {
  Unit unit;
  unit.ModelScale = 1.5f;
  unit.ModelScaleUI = 2;
  unit.ModelHeightOffsetUI = 0.4f;
  EXPECT_EQ(unit.ModelScale3D(), engine::Vector3(1.5f, 1.5f, 1.5f));
  EXPECT_EQ(unit.ModelScaleUI3D(), engine::Vector3(2, 2, 2));
  EXPECT_EQ(unit.ModelHeightOffset3D(), engine::Vector3(0, 0.4f, 0));
}

}  // namespace
}  // namespace Skarnvald
