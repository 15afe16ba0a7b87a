/*
 * Checks how ArmyManager turns a JSON reply into look-up maps of units and captains, and what its
 * queries give back. Each test gets a fresh manager whose Sources callbacks are replaced by
 * lambdas with fixed answers; it then feeds in get_units.json or an inline reply through
 * ReadCatalogue and queries the result. The content version and debug flag are statics that
 * outlive a test, so the fixture saves and restores them.
 */
#include "online/army_manager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "battle/test_fixtures.h"
#include "engine/testing/log_capture.h"
#include "game/settings/config.h"

namespace Skarnvald {
namespace {

using S = Synergy::SynergyType;
using UT = Unit::UnitType;
using CT = Captain::CaptainType;

// Keeps the list's order, so comparing the result checks the order of a group as well as its
// members.
std::vector<UT> Types(const UnitList& units) {
  std::vector<UT> out;
  for (const auto& u : units) out.push_back(u->Type);
  return out;
}

class ArmyManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Saved before a test can call ReadCatalogue, which overwrites the minor version.
    savedMinor_ = Config::CONTENT_INFO_VERSION_MINOR;
    savedDebug_ = Config::Debug;
    Config::Debug = true;
    army_.Sources.UnitAddress = [](UT type) -> std::string {
      // Models exist for some types only.
      if (type == UT::WITCH_SIDHRA) return "Units/Witch Sidhra";
      if (type == UT::MIRETHANE) return "Units/Mirethane";
      return "";
    };
    // An empty address means that the type has no model; the record is still expected in the
    // catalogue.
    army_.Sources.CaptainAddress = [](CT type) -> std::string { return type == CT::ORDRUGG ? "Captains/Ordrugg" : ""; };
    // Mirethane gets a different first scale from the rest, so a test can tell that the callback
    // was asked for each type.
    army_.Sources.UnitModelScales = [](UT type) {
      return ArmyManager::ModelScales{type == UT::MIRETHANE ? 1.7f : 1.5f, 1.9f, 0.2f};
    };
    army_.Sources.CaptainModelScales = [](CT) { return ArmyManager::ModelScales{2.0f, 2.5f, 0.4f}; };
    // Stores the list size of each call, so a test sees both how often synergies were set up and
    // with how many entries.
    army_.Sources.SetupSynergies = [this](const std::vector<Synergy>& list) { setupCalls_.push_back(list.size()); };
  }
  void TearDown() override {
    Config::CONTENT_INFO_VERSION_MINOR = savedMinor_;
    Config::Debug = savedDebug_;
  }
  bool ReadFixture() { return army_.ReadCatalogue(testing::LoadFixture("get_units.json")); }

  ArmyManager army_;
  std::vector<std::size_t> setupCalls_;
  std::int32_t savedMinor_ = 0;
  bool savedDebug_ = false;
};

// A second manager must neither take over the instance when it is built nor clear it when it is
// destroyed, hence the checks inside and after the inner scope.
TEST_F(ArmyManagerTest, FirstManagerIsTheInstance) {
  EXPECT_EQ(ArmyManager::Instance(), &army_);
  {
    ArmyManager second;
    EXPECT_EQ(ArmyManager::Instance(), &army_);
  }
  EXPECT_EQ(ArmyManager::Instance(), &army_);
}

TEST_F(ArmyManagerTest, ReadsAndCompletesTheCatalogue) {
  EXPECT_EQ(army_.AllUnits(), nullptr);
  EXPECT_EQ(army_.AllCaptains(), nullptr);
  ASSERT_TRUE(ReadFixture());
  EXPECT_EQ(Config::CONTENT_INFO_VERSION_MINOR, 17);
  // The braces make a vector with the single element 3, not three zeros: one call, with three
  // synergies.
  EXPECT_EQ(setupCalls_, std::vector<std::size_t>{3});
  ASSERT_NE(army_.LastSynergies(), nullptr);
  EXPECT_EQ(army_.LastSynergies()->size(), 3u);

  ASSERT_NE(army_.AllUnits(), nullptr);
  std::vector<std::int32_t> ids;
  for (const auto& [id, unit] : army_.AllUnits()->Entries()) ids.push_back(id);
  // The ids are not ascending, so the map must keep an order other than by id. The groups in the
  // SynergyGroups test follow this same order.
  EXPECT_EQ(ids, (std::vector<std::int32_t>{9, 47, 42, 2, 82}));

  auto sidhra = army_.GetUnitFromTypeID(42);
  ASSERT_NE(sidhra, nullptr);
  EXPECT_EQ(sidhra->ContentAddress, "Units/Witch Sidhra");
  EXPECT_EQ(sidhra->FactionSynergy, S::FACTION_DRAGGOTH);
  // The alliance picks the variant of the assassin class, while warlock has a single form. The
  // order of the classes matters, because pairing across alliances looks at the first one.
  EXPECT_EQ(*sidhra->ClassSynergies, (std::vector<S>{S::CLASS_WARLOCK, S::CLASS_ASSASSIN_CHAOS}));
  EXPECT_EQ(sidhra->DamageType, "magic");
  EXPECT_FLOAT_EQ(sidhra->ModelScale, 1.5f);
  EXPECT_FLOAT_EQ(sidhra->ModelScaleUI, 1.9f);
  EXPECT_FLOAT_EQ(sidhra->ModelHeightOffsetUI, 0.2f);

  auto hunters = army_.GetUnitFromTypeID(47);
  EXPECT_EQ(hunters->ContentAddress, "");  // no model for the type
  EXPECT_EQ(*hunters->ClassSynergies, (std::vector<S>{S::CLASS_HUNTER_ORDER, S::CLASS_GUARD}));
  EXPECT_EQ(army_.GetUnitFromTypeID(9)->ModelScale, 1.7f);

  ASSERT_NE(army_.AllCaptains(), nullptr);
  EXPECT_EQ(army_.AllCaptains()->size(), 2u);
  auto ordrugg = army_.GetCaptainFromType(CT::ORDRUGG);
  ASSERT_NE(ordrugg, nullptr);
  EXPECT_EQ(ordrugg->ContentAddress, "Captains/Ordrugg");
  // The third scale value becomes the y part of the offset; x and z stay zero.
  EXPECT_EQ(ordrugg->ModelHeightOffset3D(), engine::Vector3(0, 0.4f, 0));
  EXPECT_EQ(army_.GetCaptainFromType(CT::VAELORIN_PRIME)->ContentAddress, "");
}

TEST_F(ArmyManagerTest, LookUpsOfUnknownKeysGiveNone) {
  EXPECT_EQ(army_.GetUnitFromTypeID(9), nullptr);  // before any reply
  EXPECT_EQ(army_.CloneUnitData(9), nullptr);
  EXPECT_EQ(army_.CloneCaptainData(CT::ORDRUGG), nullptr);
  ASSERT_TRUE(ReadFixture());
  // Gaps between known ids, zero, a negative and a large id must all give null, from the look-up
  // and from the copy alike.
  for (std::int32_t id : {0, 6, 70, 81, -1, 1000}) {
    EXPECT_EQ(army_.GetUnitFromTypeID(id), nullptr) << id;
    EXPECT_EQ(army_.CloneUnitData(id), nullptr) << id;
  }
  for (CT type : {CT::NONE, CT::ZHAOLOCH, static_cast<CT>(10)}) {
    EXPECT_EQ(army_.GetCaptainFromType(type), nullptr);
    EXPECT_EQ(army_.CloneCaptainData(type), nullptr);
  }
}

// CloneCaptainData must hand out a separate record: writes to it may not show in the one the
// catalogue shares through GetCaptainFromType.
TEST_F(ArmyManagerTest, CaptainCopiesAreIndependent) {
  ASSERT_TRUE(ReadFixture());
  auto copy = army_.CloneCaptainData(CT::ORDRUGG);
  ASSERT_NE(copy, nullptr);
  copy->Health = 1;
  copy->Enabled = true;
  EXPECT_EQ(army_.GetCaptainFromType(CT::ORDRUGG)->Health, 100);
  EXPECT_FALSE(army_.GetCaptainFromType(CT::ORDRUGG)->Enabled);
}

TEST_F(ArmyManagerTest, ReplyWithoutDataOrWithErrorChangesNothing) {
  ASSERT_TRUE(ReadFixture());
  // The address of the map is kept too, so the test notices a rebuilt map even if its content were
  // equal.
  const auto* units = army_.AllUnits();
  // The second text carries both data and an error. The error must win: if the empty unit list
  // were read, the size would drop from 5 to 0.
  for (const char* text :
       {R"({"error":"maintenance"})", R"({"data":{"units":[]},"error":"x"})", R"({"data":null})", "{}", "not json"}) {
    EXPECT_FALSE(army_.ReadCatalogue(engine::Json::Parse(text))) << text;
    EXPECT_EQ(army_.AllUnits(), units) << text;
    EXPECT_EQ(army_.AllUnits()->size(), 5u) << text;
  }
  EXPECT_EQ(Config::CONTENT_INFO_VERSION_MINOR, 17);
}

TEST_F(ArmyManagerTest, LaterReplyReplacesTheMapsAndEarlierRecordsStay) {
  ASSERT_TRUE(ReadFixture());
  // This shared pointer keeps the old record alive after its map is replaced, so code holding a
  // unit across a reply can go on reading it.
  auto old = army_.GetUnitFromTypeID(9);
  ASSERT_TRUE(army_.ReadCatalogue(engine::Json::Parse(R"({"data":{"units":[{"id":1,"name":"Ventrix"}]}})")));
  EXPECT_EQ(army_.AllUnits()->size(), 1u);
  EXPECT_EQ(army_.GetUnitFromTypeID(9), nullptr);
  EXPECT_EQ(old->Name, "Mirethane");
  EXPECT_EQ(old->HealthMax(), 500);
  // Captains were not in the reply and stay.
  EXPECT_NE(army_.GetCaptainFromType(CT::ORDRUGG), nullptr);
}

TEST_F(ArmyManagerTest, VersionMinorIsTheLastDottedPiece) {
  // The rows depend on their order. "2.0.45" gives 45, the piece after the last dot, and "8"
  // without a dot gives 8. The three malformed versions after it log an error and leave that 8 in
  // place, which is why they expect it.
  const struct {
    const char* version;
    std::int32_t minor;
    bool logged;
  } cases[] = {
      {R"("1.17")", 17, false}, {R"("2.0.45")", 45, false}, {R"("8")", 8, false},
      {R"("1.x")", 8, true},    {R"("1.")", 8, true},       {R"("")", 8, true},
  };
  for (const auto& c : cases) {
    // A new capture for each row, so errors of earlier rows are not counted again.
    engine::LogCapture log;
    ASSERT_TRUE(army_.ReadCatalogue(engine::Json::Parse(std::string(R"({"data":{"version":)") + c.version + "}}")));
    EXPECT_EQ(Config::CONTENT_INFO_VERSION_MINOR, c.minor) << c.version;
    EXPECT_EQ(log.Count(engine::LogLevel::Error), c.logged ? 1u : 0u) << c.version;
  }
  // With a custom content version the reply is still accepted, but its 99 is not taken over and
  // the 8 from the table stays.
  army_.Sources.HasCustomContentVersion = [] { return true; };
  ASSERT_TRUE(army_.ReadCatalogue(engine::Json::Parse(R"({"data":{"version":"1.99"}})")));
  EXPECT_EQ(Config::CONTENT_INFO_VERSION_MINOR, 8);
}

// A duplicate is dropped with one error and reading goes on: id 7 after the second id 5 is still
// stored. One repeated unit and one repeated captain make the two errors.
TEST_F(ArmyManagerTest, RepeatedTypeIdKeepsTheFirstAndTheRest) {
  engine::LogCapture log;
  ASSERT_TRUE(army_.ReadCatalogue(engine::Json::Parse(
      R"({"data":{"units":[{"id":5,"name":"first"},{"id":5,"name":"second"},{"id":7,"name":"after"}],
                  "captains":[{"type":"elowick","health":1},{"type":"elowick","health":2}]}})")));
  EXPECT_EQ(army_.AllUnits()->size(), 2u);
  EXPECT_EQ(army_.GetUnitFromTypeID(5)->Name, "first");
  EXPECT_EQ(army_.GetUnitFromTypeID(7)->Name, "after");
  EXPECT_EQ(army_.GetCaptainFromType(CT::ELOWICK)->Health, 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
}

TEST_F(ArmyManagerTest, RecordsByContentAddress) {
  ASSERT_TRUE(ReadFixture());
  auto unit = army_.GetNewUnitFromAddress("Units/Witch Sidhra");
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->Type, UT::WITCH_SIDHRA);
  // The address look-up gives a new record, not the one held by the catalogue.
  EXPECT_NE(unit.get(), army_.GetUnitFromTypeID(42).get());
  auto captain = army_.GetNewCaptainFromAddress("Captains/Ordrugg");
  ASSERT_NE(captain, nullptr);
  EXPECT_EQ(captain->Type, CT::ORDRUGG);

  engine::LogCapture log;
  // Units without a model never match, not even the empty address.
  EXPECT_EQ(army_.GetNewUnitFromAddress(""), nullptr);
  // This unit type is in the catalogue, but its address is empty, so the search misses and logs
  // the address asked for.
  EXPECT_EQ(army_.GetNewUnitFromAddress("Units/Velmoor Hunters"), nullptr);
  EXPECT_EQ(army_.GetNewCaptainFromAddress("Captains/Vaelorin"), nullptr);
  EXPECT_TRUE(log.Contains("No Unit found for address: Units/Velmoor Hunters"));
  EXPECT_TRUE(log.Contains("No Captain found for address: Captains/Vaelorin"));
}

TEST_F(ArmyManagerTest, AddressListsAndRandomPicks) {
  // Empty lists must give an empty string instead of failing.
  EXPECT_EQ(army_.GetRandomUnitAddress(), "");
  EXPECT_EQ(army_.GetRandomCaptainAddress(), "");
  EXPECT_FALSE(army_.UnitAddressExists("Units/Mirethane"));
  // The address lists are filled by hand here, without any reply having been read.
  army_.AllUnitAddresses = {"Units/Mirethane", "Units/Witch Sidhra", "Units/Aegant"};
  army_.AllCaptainAddresses = {"Captains/Ordrugg"};
  EXPECT_TRUE(army_.UnitAddressExists("Units/Aegant"));
  // Addresses are compared with case.
  EXPECT_FALSE(army_.UnitAddressExists("units/aegant"));
  EXPECT_TRUE(army_.CaptainAddressExists("Captains/Ordrugg"));
  EXPECT_FALSE(army_.CaptainAddressExists("Units/Aegant"));
  EXPECT_EQ(army_.GetRandomCaptainAddress(), "Captains/Ordrugg");
  army_.SeedRandom(7);
  std::set<std::string> seen;
  // With even draws, the chance that 200 picks miss one of three entries is about 3 * (2/3)^200,
  // practically zero. The comparison below also proves that nothing outside the list comes back.
  for (int i = 0; i < 200; ++i) seen.insert(army_.GetRandomUnitAddress());
  EXPECT_EQ(seen, (std::set<std::string>{"Units/Mirethane", "Units/Witch Sidhra", "Units/Aegant"}));
}

TEST_F(ArmyManagerTest, SynergyGroups) {
  ASSERT_TRUE(ReadFixture());
  // 9: vrasmoth, chaos hunter. 47: ferrowyn, order hunter + guard. 42: draggoth, warlock + chaos
  // assassin. 2: halvaren, order assassin. 82: no classes.
  const struct {
    S synergy;
    // Units that have exactly this synergy, as a class or as their faction.
    std::vector<UT> same;
    // Also units whose class is the other alliance's variant. For the chaos assassin, 42 matches
    // directly and 2 through its order variant; for the order assassin, 42 is left out because
    // warlock is its first class.
    std::vector<UT> global;
  } cases[] = {
      {S::CLASS_HUNTER_ORDER, {UT::VELMOOR_HUNTERS}, {UT::MIRETHANE, UT::VELMOOR_HUNTERS}},
      {S::CLASS_HUNTER_CHAOS, {UT::MIRETHANE}, {UT::MIRETHANE, UT::VELMOOR_HUNTERS}},
      // The assassin pairing counts for the first class only: 42 has it second.
      {S::CLASS_ASSASSIN_ORDER, {UT::PALLADINE}, {UT::PALLADINE}},
      {S::CLASS_ASSASSIN_CHAOS, {UT::WITCH_SIDHRA}, {UT::WITCH_SIDHRA, UT::PALLADINE}},
      {S::CLASS_GUARD, {UT::VELMOOR_HUNTERS}, {UT::VELMOOR_HUNTERS}},
      {S::FACTION_HALVAREN, {UT::PALLADINE}, {UT::PALLADINE}},
      {S::FACTION_ULVEXIS, {}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Types(army_.GetUnitsWithSameSynergy(c.synergy)), c.same) << Synergy::GetName(c.synergy);
    EXPECT_EQ(Types(army_.GetUnitsWithSameSynergyGlobal(c.synergy)), c.global) << Synergy::GetName(c.synergy);
  }
  auto group = army_.GetUnitsWithSameSynergy(S::FACTION_HALVAREN);
  ASSERT_EQ(group.size(), 1u);
  // Groups hold copies, so changing a member leaves the catalogue as it was.
  EXPECT_NE(group[0].get(), army_.GetUnitFromTypeID(2).get());
}

// Both class entries of this unit match, directly in the first query and through the alliance
// pairing in the second. Adding a unit for each matching class would give 2.
TEST_F(ArmyManagerTest, UnitMatchingTwoWaysAppearsOnce) {
  ASSERT_TRUE(army_.ReadCatalogue(engine::Json::Parse(
      R"({"data":{"units":[{"id":1,"alliance":"chaos","faction":"ulvexis","classes":["hunter","hunter"]}]}})")));
  EXPECT_EQ(army_.GetUnitsWithSameSynergy(S::CLASS_HUNTER_CHAOS).size(), 1u);
  EXPECT_EQ(army_.GetUnitsWithSameSynergyGlobal(S::CLASS_HUNTER_ORDER).size(), 1u);
}

}  // namespace
}  // namespace Skarnvald
