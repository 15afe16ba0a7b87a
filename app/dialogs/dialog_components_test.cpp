/*
 * Loads the game's real dialog, page and UI manager content and checks that it fits the classes
 * behind it. The fixture registers the component types and opens the content store, and Build
 * turns an address into a live node. The tests then cover the bound fields in both orientations,
 * the addresses held by the modal and page configurations, and the error for a misspelt setting.
 */
#include "app/dialogs/dialog_components.h"

#include <gtest/gtest.h>

#include <string>

#include "app/dialogs/error_message_modal.h"
#include "app/dialogs/generic_confirm_modal.h"
#include "app/dialogs/settings_menu_modal.h"
#include "app/dialogs/settings_page.h"
#include "app/pages/gui_manager.h"
#include "app/pages/modal_config.h"
#include "app/pages/modal_manager.h"
#include "app/pages/page_config.h"
#include "app/pages/page_manager.h"
#include "app/startup/app_components.h"
#include "app/widgets/main_button.h"
#include "battle_ui/battle_ui_types.h"
#include "engine/content/content_store.h"
#include "engine/content/content_template.h"
#include "engine/testing/headless_harness.h"
#include "engine/testing/log_capture.h"
#include "frontend/frontend_page_types.h"

namespace Skarnvald {
namespace {

class DialogContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registration comes before any template is loaded, because layouts name their components by
    // type and an unregistered name could not be resolved.
    RegisterAppComponentTypes();
    // The shipped UI manager content names the battle interface's pooled widgets and the
    // front end's menu background.
    RegisterBattleUIComponentTypes();
    RegisterFrontendPageTypes();
    std::string error;
    ASSERT_TRUE(store().OpenDefault(&error)) << error;
  }
  engine::ContentStore& store() { return engine::ContentStore::Of(harness.world()); }
  // Uses EXPECT because GoogleTest's ASSERT macros cannot return from a function that yields a
  // value. A failed load therefore gives null, which callers must check before using the node.
  engine::Node* Build(const std::string& address) {
    std::string error;
    auto t = store().LoadTemplateNow(address, error);
    EXPECT_TRUE(t) << error;
    return t ? t->Instantiate() : nullptr;
  }
  engine::HeadlessHarness harness;
};

// Every layout binds all its references; a missing part would fail the load by name.
TEST_F(DialogContentTest, TheGamesDialogAndPageLayoutsBindEveryField) {
  // The leading space is part of the address: "Modals/SettingsMenu" and " Landscape" make
  // "Modals/SettingsMenu Landscape".
  for (const char* format : {" Landscape", " Portrait"}) {
    SCOPED_TRACE(format);
    engine::Node* settings = Build(std::string("Modals/SettingsMenu") + format);
    ASSERT_NE(settings, nullptr);
    auto* menu = settings->GetComponent<SettingsMenu_Modal>();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->backButton && menu->quitButton && menu->menuHolder && menu->confirmationDialog &&
                menu->masterSlider && menu->musicSlider && menu->soundEffectSlider && menu->masterSliderLabel &&
                menu->musicSliderLabel && menu->soundEffectsSliderLabel && menu->labelGameVersion);
    EXPECT_NE(menu->quitButton->config, nullptr);
    // The orientation stored in the layout must agree with its address: true for the landscape
    // one, false for the portrait one.
    EXPECT_EQ(menu->ContentFormatIsLandscape(), std::string(format) == " Landscape");

    engine::Node* confirm = Build(std::string("Modals/GenericConfirm") + format);
    ASSERT_NE(confirm, nullptr);
    ASSERT_NE(confirm->GetComponent<GenericConfirm_Modal>(), nullptr);
    EXPECT_TRUE(confirm->GetComponent<GenericConfirm_Modal>()->confirmationDialog);

    engine::Node* error = Build(std::string("Modals/Error") + format);
    ASSERT_NE(error, nullptr);
    auto* errorModal = error->GetComponent<ErrorMessage_Modal>();
    ASSERT_NE(errorModal, nullptr);
    EXPECT_TRUE(errorModal->labelMessage && errorModal->buttonClose);
    // The error report is sent from the close button's callback, so a click on the background must
    // not close this dialog.
    EXPECT_FALSE(errorModal->closeOnBackgroundClick);

    engine::Node* page = Build(std::string("Pages/Settings") + format);
    ASSERT_NE(page, nullptr);
    auto* settingsPage = page->GetComponent<Settings_Page>();
    ASSERT_NE(settingsPage, nullptr);
    EXPECT_TRUE(settingsPage->gameButton && settingsPage->videoButton && settingsPage->soundButton &&
                settingsPage->keysButton && settingsPage->test && settingsPage->backButton);
  }
}

TEST_F(DialogContentTest, TheUiManagerContentAddressesTheDialogsAndThePage) {
  engine::Node* gui = Build("Managers/GUI Manager");
  ASSERT_NE(gui, nullptr);
  // A frame is run before the managers are fetched through GUIManager. The conditional reads below
  // turn a missing manager into a failed assertion instead of a crash.
  harness.StepFrame();
  ModalConfig* modals = GUIManager::Modal() ? GUIManager::Modal()->modalConfig : nullptr;
  PageConfig* pages = GUIManager::Page() ? GUIManager::Page()->pageConfig : nullptr;
  ASSERT_NE(modals, nullptr);
  ASSERT_NE(pages, nullptr);
  // Three dialogs in two orientations make six addresses. Each must exist in the store, so a
  // renamed layout shows up here, with its type and address in the failure text.
  for (ModalType type : {ModalType::SETTINGS_MENU, ModalType::GENERIC_CONFIRM, ModalType::ERROR})
    for (GameFormatType format : {GameFormatType::LANDSCAPE, GameFormatType::PORTRAIT}) {
      const std::string address = modals->GetAddress(type, format);
      EXPECT_TRUE(store().Exists(address)) << engine::EnumName(type) << " \"" << address << "\"";
    }
  for (GameFormatType format : {GameFormatType::LANDSCAPE, GameFormatType::PORTRAIT})
    EXPECT_TRUE(store().Exists(pages->GetAddress(PageState::SETTINGS, format)));
}

// Widget settings are checked by name: a misspelt one fails the layout loudly.
TEST_F(DialogContentTest, AnUnknownButtonSpriteFailsTheLayoutByName) {
  // The text holds one correct setting and one with a doubled last letter. The search below uses
  // the longer name, so a message that mentions only the correct setting would not satisfy it.
  const char* layout = R"({"name": "B", "components": [
      {"type": "MainButton", "config": {"buttonSpriteRedUp": "a", "buttonSpriteRedUpp": "b"}}]})";
  std::string error;
  auto t = engine::ContentTemplate::FromText("Test/B", layout, {}, error, false);
  EXPECT_FALSE(t);
  EXPECT_NE(error.find("buttonSpriteRedUpp"), std::string::npos) << error;
}

}  // namespace
}  // namespace Skarnvald
