/*
 * Runs RealmManager and ArmyManager against the game's own content in a headless engine. One
 * fixture opens the store and creates the parent node; the derived one adds an ArmyManager whose
 * catalogue and addresses are already read. Loads end on later frames, so the tests step the
 * harness until a callback has come, and step a few frames more where they show that none comes.
 * An unlisted address, a failed load and a cancelled request differ in which callback runs, and
 * much of the checking is about that.
 */
#include "online/realm_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/test_fixtures.h"
#include "battlefield/battlefield_components.h"
#include "battlefield/captain_controller.h"
#include "battlefield/unit_controller.h"
#include "engine/content/content_store.h"
#include "engine/testing/headless_harness.h"
#include "game/helpers/content_address_helper.h"
#include "game/helpers/testdata/fake_content_format.h"
#include "game/model/battle_realm.h"
#include "game/model/captain.h"
#include "game/settings/config.h"
#include "online/army_manager.h"

namespace Skarnvald {
namespace {

// The game's own content: the placeholder models and realms its catalogue lists.
class ContentModelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Config::Debug = true;
    // The component types are registered before any content is instantiated, since the instances
    // are built from them.
    RealmManager::RegisterComponentType();
    BattlefieldComponents::RegisterComponentTypes();
    std::string error;
    ASSERT_TRUE(store().OpenDefault(&error)) << error;
    parent = engine::Node::Create("Parent");
  }
  // Debug is a static setting and would otherwise stay on for later tests.
  void TearDown() override { Config::Debug = false; }
  engine::ContentStore& store() { return engine::ContentStore::Of(harness.world()); }
  // Runs a routine of a plain object on a host node until it ends.
  void Run(engine::Routine routine, const std::function<bool()>& done) {
    host->StartRoutine(std::move(routine));
    // A failed ASSERT returns only from this helper; the test that called it runs on.
    ASSERT_TRUE(harness.StepUntil(done, 20));
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) harness.StepFrame();
  }

  // Members are built in the order of declaration, so the harness exists before the initializer of
  // `host` creates its node.
  engine::HeadlessHarness harness;
  engine::Node* parent = nullptr;
  engine::Component* host = engine::Node::Create("Host")->AddComponent<UnitController>();
};

TEST_F(ContentModelsTest, RealmsAreFoundAndTheLayoutPicksTheirContent) {
  RealmManager realms;
  // A counter and not a flag, so that a second OnComplete call would be noticed.
  int completed = 0;
  Run(realms.Init([&] { ++completed; }), [&] { return completed > 0; });
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(realms.Addresses, (std::vector<std::string>{"Realms/Ostrel Landscape", "Realms/Ostrel Portrait"}));
  EXPECT_TRUE(harness.LogContains("2 realms found."));
  EXPECT_TRUE(realms.RealmAddressExists("Realms/Ostrel Portrait"));
  EXPECT_FALSE(realms.RealmAddressExists(""));

  for (bool landscape : {true, false}) {
    // The layout is read when Instantiate turns the type into an address, so the scope has to
    // cover that call.
    testing::ScopedLayout layout(landscape);
    std::vector<BattleRealm*> got;
    realms.Instantiate(Realm::RealmType::OSTREL, parent, [&](BattleRealm* realm) { got.push_back(realm); });
    ASSERT_TRUE(harness.StepUntil([&] { return !got.empty(); }, 10));
    ASSERT_EQ(got.size(), 1u);
    ASSERT_NE(got[0], nullptr);
    EXPECT_NE(dynamic_cast<Ostrel_BattleRealm*>(got[0]), nullptr);
    EXPECT_EQ(got[0]->node()->parent(), parent);
    // One position for each of the two captains; the next check reads element 0 and needs the list
    // to be filled.
    ASSERT_EQ(got[0]->captainPositionTransforms.size(), 2u);
    // The captain positions point into the new instance, not into the template.
    EXPECT_EQ(got[0]->captainPositionTransforms[0].Get()->parent(), got[0]->node());
  }
}

TEST_F(ContentModelsTest, AnUnknownRealmAddressIsLoggedAndGivesNoCallback) {
  RealmManager realms;
  // Filled by hand in place of Init: the first address has content, the second is listed without
  // any. That separates a refusal by the list from a failure of the load.
  realms.Addresses = {"Realms/Ostrel Landscape", "Realms/Gone"};
  int calls = 0;
  realms.Instantiate(std::string_view("Realms/Elsewhere"), parent, [&](BattleRealm*) { ++calls; });
  EXPECT_TRUE(harness.LogContains("Realm address 'Realms/Elsewhere' not found."));
  // Realm type NONE has no address at all.
  realms.Instantiate(Realm::RealmType::NONE, parent, [&](BattleRealm*) { ++calls; });
  // Gives a wrong callback time to arrive; a check straight after the calls would miss a late one.
  Step(5);
  EXPECT_EQ(calls, 0);
  // Listed, but the store has no such content: the callback comes, with no realm.
  std::vector<BattleRealm*> got;
  realms.Instantiate(std::string_view("Realms/Gone"), parent, [&](BattleRealm* r) { got.push_back(r); });
  ASSERT_TRUE(harness.StepUntil([&] { return !got.empty(); }, 10));
  // Compares the whole list, so it demands exactly one call and that its argument is null.
  EXPECT_EQ(got, std::vector<BattleRealm*>{nullptr});
  EXPECT_TRUE(harness.LogContains("Realms/Gone"));
  // A fresh manager has an empty list, so nothing is drawn.
  EXPECT_EQ(RealmManager().GetRandomRealmAddress(), "");
}

class ArmyModelsTest : public ContentModelsTest {
 protected:
  void SetUp() override {
    ContentModelsTest::SetUp();
    // The manager gets its lookups from type to address as functions; these are the game's own, so
    // addresses match the real content.
    army.Sources.CaptainAddress = &ContentAddressHelper::GetCaptainAddressFromID;
    army.Sources.UnitAddress = &ContentAddressHelper::GetUnitAddressFromID;
    // The catalogue comes from a fixture, because the request made by Init cannot succeed here.
    ASSERT_TRUE(army.ReadCatalogue(testing::LoadFixture("get_units.json")));
    bool done = false;
    // No REST client here: the request ends as failed, the addresses are read all the same.
    Run(army.Init([&](ArmyManager::CatalogueOutcome) { done = true; }), [&] { return done; });
    EXPECT_TRUE(harness.LogContains("2 captains found."));
  }
  ArmyManager army;
};

TEST_F(ArmyModelsTest, AddressesComeFromTheStoreLabels) {
  // Every unit type and every captain with an address has a placeholder model.
  EXPECT_EQ(army.AllUnitAddresses.size(), 69u);
  EXPECT_EQ(army.AllCaptainAddresses.size(), 7u);
  for (const char* a : {"Units/Kestrane", "Units/Mirethane", "Units/Guard", "Units/Witch Sidhra"}) {
    // Names the address in a failure message, which would otherwise not tell which pass of the
    // loop failed.
    SCOPED_TRACE(a);
    EXPECT_NE(std::find(army.AllUnitAddresses.begin(), army.AllUnitAddresses.end(), a), army.AllUnitAddresses.end());
  }
  for (const char* a : {"Captains/LordVaelorinSkarreth", "Captains/Ordrugg"}) {
    SCOPED_TRACE(a);
    EXPECT_NE(std::find(army.AllCaptainAddresses.begin(), army.AllCaptainAddresses.end(), a),
              army.AllCaptainAddresses.end());
  }
}

TEST_F(ArmyModelsTest, ACaptainModelComesActiveWithACopyOfItsCaptain) {
  std::vector<CaptainController*> got;
  army.InstantiateCaptainController("Captains/Ordrugg", parent, [&](CaptainController* c) { got.push_back(c); });
  EXPECT_TRUE(got.empty());  // loads on a later frame
  ASSERT_TRUE(harness.StepUntil([&] { return !got.empty(); }, 10));
  ASSERT_EQ(got.size(), 1u);
  ASSERT_NE(got[0], nullptr);
  ASSERT_NE(got[0]->Data, nullptr);
  EXPECT_EQ(got[0]->Data->Type, Captain::CaptainType::ORDRUGG);
  // A different object from the manager's own captain, so changes to this model's data do not
  // reach the shared entry.
  EXPECT_NE(got[0]->Data.get(), army.GetCaptainFromType(Captain::CaptainType::ORDRUGG).get());
  EXPECT_TRUE(got[0]->node()->activeSelf());
  EXPECT_EQ(got[0]->node()->parent(), parent);

  engine::Node* model = got[0]->node();
  // Taken before the release, because afterwards `model` may dangle and only the weak handle can
  // still be asked.
  engine::Weak<engine::Node> weak(model);
  army.ReleaseAsset(model);
  // The release gets one frame to take effect before the check.
  harness.StepFrame();
  EXPECT_FALSE(weak.IsAlive());
}

TEST_F(ArmyModelsTest, UnknownAddressesReachTheFailureOnly) {
  // Both failure callbacks write to one list, so the final comparison also fixes their order: unit
  // first, then captain.
  std::vector<std::string> failed;
  int successes = 0;
  army.InstantiateUnitController(
      "Units/Nowhere", parent, [&](UnitController*) { ++successes; },
      [&](const std::string& a) { failed.push_back(a); });
  army.InstantiateCaptainController(
      "Captains/Nowhere", parent, [&](CaptainController*) { ++successes; },
      [&](const std::string& a) { failed.push_back(a); });
  // A type without a model: logged.
  std::erase(army.AllUnitAddresses, std::string("Units/Ventrix"));
  // The type is known but its address was just erased. This call passes no failure callback, so
  // the log line is the only sign.
  army.InstantiateUnitController(Unit::UnitType::VENTRIX, parent, [&](UnitController*) { ++successes; });
  EXPECT_TRUE(harness.LogContains("Unit VENTRIX address 'Units/Ventrix' not found."));
  Step(5);
  EXPECT_EQ(failed, (std::vector<std::string>{"Units/Nowhere", "Captains/Nowhere"}));
  EXPECT_EQ(successes, 0);
}

TEST_F(ArmyModelsTest, AFailedLoadCallsNothingForUnitsAndNullForCaptains) {
  // Listed by hand without content in the store: both addresses pass the check against the list
  // and fail only in the load.
  army.AllUnitAddresses.push_back("Units/Listed Only");
  army.AllCaptainAddresses.push_back("Captains/Listed Only");
  int units = 0;
  std::vector<CaptainController*> captains;
  army.InstantiateUnitController("Units/Listed Only", parent, [&](UnitController*) { ++units; });
  army.InstantiateCaptainController("Captains/Listed Only", parent,
                                    [&](CaptainController* c) { captains.push_back(c); });
  // Only the captain request reports a failed load to its callback, so the wait has to hang on
  // that one.
  ASSERT_TRUE(harness.StepUntil([&] { return !captains.empty(); }, 10));
  // Extra frames in which a wrong unit callback could still arrive.
  Step(3);
  EXPECT_EQ(units, 0);
  EXPECT_EQ(captains, std::vector<CaptainController*>{nullptr});
}

TEST_F(ArmyModelsTest, ASecondRequestCancelsThePendingFirstButKeepsAFinishedOne) {
  ArmyManager::InstanceHandle first;
  ArmyManager::InstanceHandle second;
  std::vector<std::string> loaded;
  // Makes a callback that stores the handle it is given. The slot is captured by reference, so
  // `first` and `second` must outlive the requests.
  auto keep = [](ArmyManager::InstanceHandle& slot) { return [&slot](ArmyManager::InstanceHandle h) { slot = h; }; };
  // The third argument is the earlier request to give up, the fourth receives the new handle.
  // `first` is still empty here, so there is nothing to cancel.
  army.InstantiateUnitController("Units/Kestrane", parent, first, keep(first),
                                 [&](UnitController*) { loaded.push_back("first"); });
  // The handle is there before any frame is stepped, which is what lets the next call cancel a
  // load still pending.
  ASSERT_TRUE(first.IsValid());
  army.InstantiateUnitController("Units/Mirethane", parent, first, keep(second),
                                 [&](UnitController*) { loaded.push_back("second"); });
  ASSERT_TRUE(harness.StepUntil([&] { return !loaded.empty(); }, 10));
  Step(3);
  EXPECT_EQ(loaded, std::vector<std::string>{"second"});
  // One child: the cancelled Kestrane request left no model behind.
  EXPECT_EQ(parent->childCount(), 1);

  // The second has finished: a third request passing it leaves its model in place.
  army.InstantiateUnitController("Units/Kestrane", parent, second, nullptr,
                                 [&](UnitController*) { loaded.push_back("third"); });
  ASSERT_TRUE(harness.StepUntil([&] { return loaded.size() == 2; }, 10));
  // Two children: the Mirethane model of the second request and the Kestrane model of the third.
  EXPECT_EQ(parent->childCount(), 2);
}

}  // namespace
}  // namespace Skarnvald
