/*
 * Brings up the menu's UI manager on top of the online test base, with a small catalogue of
 * captains in place of a downloaded one. SetUp registers the component types, fills the army
 * manager and then instantiates the UI manager, whose background manager the tests work with.
 * TearDown drops the army manager before the base shuts down.
 */
#pragma once
// The shipped UI manager content (with the menu background) over the HTTPS test server, and
// a catalogue of five captains: two of order, two of chaos, one of death, one without a
// model of its own (Zhaoloch). Vethrisa is not in it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/pages/gui_manager.h"
#include "app/pages/page_manager.h"
#include "app/startup/app_components.h"
#include "battle/testdata/parse_json.h"
#include "battle_ui/battle_ui_types.h"
#include "battlefield/battlefield_components.h"
#include "engine/content/content_store.h"
#include "engine/core/device_info.h"
#include "engine/core/node.h"
#include "frontend/backgrounds/background_manager.h"
#include "frontend/frontend_page_types.h"
#include "game/helpers/content_address_helper.h"
#include "online/army_manager.h"
#include "online/data_manager.h"
#include "online/testdata/online_net_env.h"
#include "online/testdata/plain_catalogue_sources.h"

namespace Skarnvald::testing_env {

// Health and gold differ for each captain, so a value read back tells which entry it came from.
// Only Lord Vaelorin has a commander_id.
inline const char* kCaptainCatalogue = R"({"data":{"synergies":[],"units":[
  {"id":1,"name":"Ventrix","alliance":"order","faction":"halvaren_eternals","classes":["fighter"],"cost":2}],
 "captains":[
  {"type":"lord_vaelorin_on_skarreth","name":"Lord Vaelorin","health":100,"gold":3,"alliance":"order",
   "faction":"halvaren_eternals","commander_id":3},
  {"type":"ordrugg_one","name":"Ordrugg","health":120,"gold":2,"alliance":"chaos","faction":"draggoth"},
  {"type":"syrrene_vexmire","name":"Syrrene","health":90,"gold":4,"alliance":"chaos","faction":"vessaline"},
  {"type":"elowick","name":"Elowick","health":80,"gold":5,"alliance":"order","faction":"morvessa"},
  {"type":"zhaoloch","name":"Zhaoloch","health":110,"gold":1,"alliance":"death","faction":"vrasmoth"}]}})";

class CaptainFrontEndTest : public OnlineNetTest {
 protected:
  // A failed ASSERT leaves SetUp at once and gtest then skips the test body, so tests can use
  // army, store and backgrounds without checking them.
  void SetUp() override {
    OnlineNetTest::SetUp();
    // The types must be registered before the UI manager is instantiated, because content finds
    // its components by their registered names.
    RegisterAppComponentTypes();
    RegisterBattleUIComponentTypes();
    RegisterFrontendPageTypes();
    BattlefieldComponents::RegisterComponentTypes();  // the models' controllers
    army = std::make_unique<ArmyManager>();
    UsePlainCatalogueSources(*army, true);
    // The catalogue has to be read first, as the loop below takes the model addresses from its
    // entries.
    ASSERT_TRUE(army->ReadCatalogue(testing::ParseJson(kCaptainCatalogue)));
    // The shipped captain models (the start-up lists them from the content's labels).
    for (const auto& [type, captain] : army->AllCaptains()->Entries())
      if (!captain->ContentAddress.empty()) army->AllCaptainAddresses.push_back(captain->ContentAddress);
    store = &engine::ContentStore::Of(harness.world());
    std::string error;
    ASSERT_TRUE(store->OpenDefault(&error)) << error;
    gui = store->InstantiateAsync("Managers/GUI Manager");
    ASSERT_TRUE(harness.StepUntil([&] { return gui.IsDone(); }, 100));
    ASSERT_TRUE(gui.Succeeded()) << gui.error();
    // The cast gives null both for a missing background manager and for one of another type, so
    // one check covers both.
    backgrounds = dynamic_cast<BackgroundManager*>(GUIManager::Background());
    ASSERT_NE(backgrounds, nullptr);
  }
  void TearDown() override {
    // The selection is static and not part of the fixture; without this reset one test's captain
    // could carry over into the next.
    DataManager::SelectedCaptainID(DataManager::DEFAULT_CAPTAIN_ID);
    army.reset();
    OnlineNetTest::TearDown();
  }
  bool StepUntil(const std::function<bool()>& done) { return RunUntil(done); }

  std::unique_ptr<ArmyManager> army;
  engine::ContentStore* store = nullptr;
  engine::InstanceHandle gui;
  BackgroundManager* backgrounds = nullptr;
};

}  // namespace Skarnvald::testing_env
