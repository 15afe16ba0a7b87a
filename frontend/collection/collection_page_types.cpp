/*
 * Makes the page and component types of the collection, mock-up and developer test screens known
 * to the engine, one static call per type. The calls pass nothing to each other and return nothing
 * that is checked here. The function keeps no state of its own.
 */
#include "frontend/collection/collection_page_types.h"

#include "frontend/collection/inventory_hub_page.h"
#include "frontend/collection/inventory_synergy_object.h"
#include "frontend/collection/inventory_synergy_pop_up.h"
#include "frontend/collection/inventory_units_page.h"
#include "frontend/collection/tab1_content_controller.h"
#include "frontend/collection/unit_ability_script.h"
#include "frontend/developer/catalogue_unit_list.h"
#include "frontend/developer/test_modal.h"
#include "frontend/developer/test_page.h"
#include "frontend/developer/testing_mode_only.h"
#include "frontend/mockups/back_only_page.h"
#include "frontend/mockups/battlepass_object.h"
#include "frontend/mockups/battlepass_page.h"
#include "frontend/mockups/battlepass_reward_modal.h"
#include "frontend/mockups/friend_object.h"
#include "frontend/mockups/friends_page.h"
#include "frontend/mockups/mission_object.h"

namespace Skarnvald {

// A new page or part of these screens needs its header included above and its own call in this
// list. The global-buff pages are not registered here, although the tests of these pages also
// visit them.
void RegisterCollectionPageTypes() {
  Inventory_Hub_Page::RegisterComponentType();
  InventoryUnits_Page::RegisterComponentType();
  Tab1ContentController::RegisterComponentType();
  InventorySynergyObject::RegisterComponentType();
  InventorySynergyPopUp::RegisterComponentType();
  UnitAbilityScript::RegisterComponentType();
  Battlepass_Page::RegisterComponentType();
  BattlepassObject::RegisterComponentType();
  BattlepassReward_Modal::RegisterComponentType();
  MissionObject::RegisterComponentType();
  Friends_Page::RegisterComponentType();
  FriendObject::RegisterComponentType();
  // The shop, news and streaming pages have no header of their own in the include list; their
  // declarations arrive through one of the headers included above.
  Shop_Page::RegisterComponentType();
  News_Page::RegisterComponentType();
  Streaming_Page::RegisterComponentType();
  Test_Page::RegisterComponentType();
  CatalogueUnitList::RegisterComponentType();
  Test_Modal::RegisterComponentType();
  TestingModeOnly::RegisterComponentType();
}

}  // namespace Skarnvald
