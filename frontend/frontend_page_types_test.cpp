/*
 * Checks that the game's UI content and the registered component classes fit together. The test
 * registers the types, opens the default content store on a headless world, brings up the GUI
 * manager asynchronously, and then uses the addresses in its page and modal configs to load
 * further templates synchronously. A failed ASSERT ends the test at once, so later lines can rely
 * on what it checked, while a failed EXPECT is recorded and the test goes on.
 */
#include "frontend/frontend_page_types.h"

#include <gtest/gtest.h>

#include "app/pages/gui_manager.h"
#include "app/pages/gui_pool_manager.h"
#include "app/pages/modal_manager.h"
#include "app/pages/page_manager.h"
#include "app/pages/top_bar_manager.h"
#include "app/startup/app_components.h"
#include "app/startup/debug_gui_manager.h"
#include "battle_ui/battle_ui_types.h"
#include "engine/content/content_store.h"
#include "engine/testing/headless_harness.h"
#include "engine/ui/label.h"
#include "frontend/connecting_page.h"
#include "frontend/loading_page.h"

namespace Skarnvald {
namespace {

// The game's own content: the UI manager and every page and dialog it names bind.
TEST(FrontendContent, UiManagerPagesAndDialogsBind) {
  // The registrations come before the store is opened, since templates look up their components by
  // registered name.
  RegisterAppComponentTypes();
  // The shipped UI manager content names the battle interface's pooled widgets.
  RegisterBattleUIComponentTypes();
  RegisterFrontendPageTypes();
  engine::HeadlessHarness h;
  engine::ContentStore& store = engine::ContentStore::Of(h.world());
  std::string error;
  ASSERT_TRUE(store.OpenDefault(&error)) << error;

  engine::InstanceHandle gui = store.InstantiateAsync("Managers/GUI Manager");
  // The world is stepped until the handle reports done; done can still mean failed, so Succeeded
  // is checked separately.
  ASSERT_TRUE(h.StepUntil([&] { return gui.IsDone(); }, 10));
  ASSERT_TRUE(gui.Succeeded()) << gui.error();
  ASSERT_NE(GUIManager::Page(), nullptr);
  ASSERT_NE(GUIManager::Modal(), nullptr);
  ASSERT_NE(GUIManager::Debug(), nullptr);
  ASSERT_NE(GUIManager::Pool(), nullptr);
  ASSERT_NE(GUIManager::TopBar(), nullptr);
  ASSERT_NE(GUIManager::TopBar()->TopBar(), nullptr);

  const PageConfig& pages = *GUIManager::Page()->pageConfig;
  const ModalConfig& modals = *GUIManager::Modal()->modalConfig;
  // Two formats times six page states give twelve page templates, and each format adds one error
  // dialog.
  for (GameFormatType format : {GameFormatType::LANDSCAPE, GameFormatType::PORTRAIT}) {
    for (PageState state : {PageState::LOADING, PageState::CONNECTING, PageState::CREATE_USER,
                            PageState::AUTH_CREATE_USER, PageState::AUTH_CHANGE_NAME, PageState::MAIN}) {
      const std::string address = pages.GetAddress(state, format);
      // Names the page template in the failure messages of this pass, which would otherwise look
      // alike for all twelve.
      SCOPED_TRACE(address);
      auto t = store.LoadTemplateNow(address, error);
      ASSERT_TRUE(t) << error;
      engine::Node* node = t->Instantiate();
      ASSERT_NE(node, nullptr);
      GamePage* page = node->GetComponent<GamePage>();
      ASSERT_NE(page, nullptr);
      EXPECT_EQ(page->ContentFormat(), format);
      if (state == PageState::LOADING) {
        EXPECT_NE(dynamic_cast<Loading_Page*>(page)->progressBar, nullptr);
      }
      if (state == PageState::CONNECTING) {
        EXPECT_NE(dynamic_cast<Connecting_Page*>(page)->errorText.Get(), nullptr);
      }
      engine::Destroy(node);
    }
    const std::string address = modals.GetAddress(ModalType::ERROR, format);
    auto t = store.LoadTemplateNow(address, error);
    ASSERT_TRUE(t) << error;
    engine::Node* node = t->Instantiate();
    ASSERT_NE(node, nullptr);
    EXPECT_NE(node->GetComponent<Modal>(), nullptr);
    engine::Destroy(node);
  }
  // Steps once more after the Destroy calls, so work they leave to a later frame still runs inside
  // the test.
  h.StepFrame();
}

}  // namespace
}  // namespace Skarnvald
