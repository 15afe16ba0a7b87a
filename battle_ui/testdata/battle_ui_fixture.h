/*
 * Builds the state battle interface tests start from: registered component types, opened content,
 * the UI manager and an army manager filled from a small catalogue. Tests derive from the fixture,
 * step its harness to let time pass, and call MakePage when they need a page, which relies on the
 * UI manager that SetUp has instantiated.
 */
#pragma once
// The game's UI manager content with the battle interface's types, an army catalogue
// with two synergies (Halvaren: tiers of 2, 2 and 2 more types; Fighter: 2 and 2), and
// the battle page of either layout instantiated under the page holder.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/pages/canvas_scaler_extended.h"
#include "app/pages/gui_manager.h"
#include "app/pages/page_manager.h"
#include "app/startup/app_components.h"
#include "battle/testdata/parse_json.h"
#include "battle_ui/battle_ui_page.h"
#include "battle_ui/battle_ui_types.h"
#include "engine/content/content_store.h"
#include "engine/core/node.h"
#include "engine/testing/headless_harness.h"
#include "frontend/frontend_page_types.h"
#include "game/model/unit.h"
#include "online/army_manager.h"

namespace Skarnvald::testing {

// The amounts are running totals, so 2, 4 and 6 mean two more types for each tier, and a count of
// 4 meets the second tier exactly.
inline const char* kSynergyCatalogue = R"({"data":{"synergies":[
  {"type":"HalvarenSynergy","faction":"halvaren_eternals","tiers":[
    {"tier":1,"amount":2,"effect":10},{"tier":2,"amount":4,"effect":20},{"tier":3,"amount":6,"effect":30}]},
  {"type":"order_fighter","classes":["fighter"],"tiers":[{"tier":1,"amount":2,"effect":5},{"tier":2,"amount":4,"effect":9}]}
]}})";

// Sets only the type and the synergies; the other fields keep their defaults.
inline std::shared_ptr<Unit> MakeUnit(int typeID, Synergy::SynergyType faction,
                                      std::vector<Synergy::SynergyType> classes) {
  auto u = std::make_shared<Unit>();
  u->TypeID = typeID;
  u->FactionSynergy = faction;
  u->ClassSynergies = std::make_shared<const std::vector<Synergy::SynergyType>>(std::move(classes));
  return u;
}

class BattleUITest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Types are registered before the content is instantiated, because its components are created
    // from the registry.
    RegisterAppComponentTypes();
    RegisterBattleUIComponentTypes();
    RegisterFrontendPageTypes();  // the UI manager content's menu background
    engine::ContentStore& store = engine::ContentStore::Of(harness.world());
    std::string error;
    ASSERT_TRUE(store.OpenDefault(&error)) << error;
    engine::InstanceHandle gui = store.InstantiateAsync("Managers/GUI Manager");
    // Loading advances with the frames, so the world is stepped until the handle is done; success
    // is checked separately to report the load's own error.
    ASSERT_TRUE(harness.StepUntil([&] { return gui.IsDone(); }, 10));
    ASSERT_TRUE(gui.Succeeded()) << gui.error();
    army = std::make_unique<ArmyManager>();
    army->Sources.UnitAddress = [](Unit::UnitType) { return std::string(); };
    army->Sources.CaptainAddress = [](Captain::CaptainType) { return std::string(); };
    army->Sources.UnitModelScales = [](Unit::UnitType) { return ArmyManager::ModelScales{}; };
    army->Sources.CaptainModelScales = [](Captain::CaptainType) { return ArmyManager::ModelScales{}; };
    army->Sources.SetupSynergies = [](const std::vector<Synergy>&) {};
    army->Sources.HasCustomContentVersion = [] { return false; };
    ASSERT_TRUE(army->ReadCatalogue(ParseJson(kSynergyCatalogue)));
  }

  // The battle page template of a layout, under the page holder, on a canvas scaled as
  // the layout's screens scale it.
  BattleUI_Page* MakePage(GameFormatType format) {
    // The canvas is scaled for the layout before the page is created, so the page is laid out at
    // its final scale from its first frame.
    if (engine::Node* holder = GUIManager::Page()->pageHolder.Get())
      if (auto* scaler = holder->GetComponentInParent<CanvasScalerExtended>()) {
        scaler->SetMatchWidthOrHeight(format);
        scaler->Apply();
      }
    std::string error;
    const std::string address = GUIManager::Page()->pageConfig->GetAddress(PageState::BATTLE_UI, format);
    auto t = engine::ContentStore::Of(harness.world()).LoadTemplateNow(address, error);
    EXPECT_TRUE(t) << error;
    if (!t) return nullptr;
    engine::Node* node = t->Instantiate(GUIManager::Page()->pageHolder.Get());
    // One frame lets the new page's components start before a test uses them. The result is null
    // when loading or instantiation failed.
    harness.StepFrame();
    return node ? node->GetComponent<BattleUI_Page>() : nullptr;
  }

  // Declared before the army manager and so destroyed after it.
  engine::HeadlessHarness harness;
  std::unique_ptr<ArmyManager> army;
};

}  // namespace Skarnvald::testing
