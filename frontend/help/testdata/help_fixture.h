#pragma once
// The UI manager content with the front-end and help types, a small unit catalogue (with
// models for every unit but Kestrane and Mirethane's faction left out) and a way to show
// a help page in either layout through the page manager.
#include <gtest/gtest.h>

#include <string>

#include "app/pages/back_logic.h"
#include "app/pages/gui_manager.h"
#include "app/pages/page_manager.h"
#include "app/startup/debug_gui_manager.h"
#include "app/startup/game_manager.h"
#include "battle_ui/testdata/battle_ui_fixture.h"
#include "engine/core/device_info.h"
#include "engine/core/node.h"
#include "frontend/frontend_page_types.h"
#include "game/helpers/page_state.h"
#include "online/data_manager.h"

namespace Skarnvald::testing {

// Catalogue order: Ventrix, Kestrane, Beast of Vrasmoth, Palladine, Mirethane, Fiend Of Vessaline.
inline const char* kHelpCatalogue = R"({"data":{"synergies":[
  {"type":"halvaren","faction":"halvaren_eternals","tiers":[{"tier":1,"amount":2,"effect":10},{"tier":2,"amount":4,"effect":20}]},
  {"type":"vrasmoth","faction":"vrasmoth","tiers":[{"tier":1,"amount":2,"effect":5}]},
  {"type":"vessaline","faction":"vessaline","tiers":[{"tier":1,"amount":3,"effect":7}]},
  {"type":"order_fighter","classes":["fighter"],"tiers":[{"tier":1,"amount":2,"effect":5},{"tier":2,"amount":4,"effect":9}]},
  {"type":"order_guard","classes":["guard"],"tiers":[{"tier":1,"amount":2,"effect":3}]}
],"units":[
  {"id":1,"name":"Ventrix","alliance":"order","faction":"halvaren_eternals","classes":["fighter"],"cost":2,
   "health":[500,900,1620],"armor":[20,30,45],"attackDamage":[50,90,1620],"attackSpeed":0.8,
   "movementSpeed":1.5,"manaMax":100,"damageType":"physical"},
  {"id":3,"name":"Kestrane","alliance":"order","faction":"halvaren_eternals","classes":["guard"],"cost":1},
  {"id":12,"name":"Beast of Vrasmoth","alliance":"chaos","faction":"vrasmoth","classes":["hunter","berzerker"],"cost":4},
  {"id":2,"name":"Palladine","alliance":"order","faction":"halvaren_eternals","classes":["guard","priest"],"cost":3},
  {"id":9,"name":"Mirethane","alliance":"chaos","classes":["wizard"],"cost":2},
  {"id":27,"name":"Fiend Of Vessaline","alliance":"chaos","faction":"vessaline","classes":["assassin"],"cost":5}
]}})";

// The model addresses of the catalogue's units: none for Kestrane.
inline std::string HelpUnitAddress(Unit::UnitType type) {
  switch (type) {
    case Unit::UnitType::VENTRIX: return "Units/Ventrix";
    case Unit::UnitType::PALLADINE: return "Units/Palladine";
    case Unit::UnitType::BEAST_OF_VRASMOTH: return "Units/BeastOfVrasmoth";
    case Unit::UnitType::MIRETHANE: return "Units/Mirethane";
    case Unit::UnitType::FIEND_OF_VESSALINE: return "Units/FiendOfVessaline";
    default: return "";
  }
}

class HelpPageTest : public BattleUITest {
 protected:
  void SetUp() override {
    BattleUITest::SetUp();
    RegisterFrontendPageTypes();
    GameManager::FollowScreenFormat(true);
    auto* gm = engine::Node::Create("Game Manager")->AddComponent<GameManager>();
    gm->runStartRoutine = false;
    // A returning player: a newcomer's main page asks about the tutorial first.
    DataManager::TutorialIsCompleted(true);
    army->Sources.UnitAddress = HelpUnitAddress;
    ASSERT_TRUE(army->ReadCatalogue(ParseJson(kHelpCatalogue)));
  }
  void TearDown() override {
    DataManager::TutorialIsCompleted(false);
    GameManager::FollowScreenFormat(false);
    engine::DeviceInfo::ResetForTests();
  }

  void UseFormat(GameFormatType format) {
    if (format == GameFormatType::LANDSCAPE)
      engine::DeviceInfo::SetScreen(1280, 720, 160);
    else
      engine::DeviceInfo::SetScreen(720, 1280, 160);
    harness.StepFrames(2);
    ASSERT_EQ(GUIManager::GameFormat(), format);
  }
  // Shows `state` and waits until it is the current page.
  void Show(PageState state, bool addToHistory = false) {
    GUIManager::Page()->Show(state, addToHistory);
    WaitFor(state);
  }
  void WaitFor(PageState state) {
    ASSERT_TRUE(harness.StepUntil(
        [&] {
          const PageManager* pages = GUIManager::Page();
          return !pages->IsShowing() && pages->CurrentPageInfo().pageState == state;
        },
        600))
        << "page " << static_cast<int>(state) << " not reached";
    harness.StepFrames(3);
  }
  // The back press of a player. Mirethane's logged error opens the debug build's error
  // dialog, which would take the press first: it is closed here.
  static void Back() {
    if (DebugGUIManager* debug = GUIManager::Debug()) debug->Hide();
    BackLogic::GoBack();
  }
  template <typename P>
  P* Current() const {
    return dynamic_cast<P*>(GUIManager::Page()->CurrentPageInfo().page());
  }
};

}  // namespace Skarnvald::testing
