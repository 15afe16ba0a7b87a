// The account pages' layouts as the game ships them: every sign-in control binds to
// the fields and buttons of its layout and hooks itself up.
#include "frontend/auth_sign_in_page.h"

#include <gtest/gtest.h>

#include "app/pages/gui_manager.h"
#include "app/pages/page_manager.h"
#include "app/startup/app_components.h"
#include "battle_ui/battle_ui_types.h"
#include "engine/content/content_store.h"
#include "engine/core/node.h"
#include "engine/testing/headless_harness.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "frontend/auth_create_account_page.h"
#include "frontend/auth_reset_password_page.h"
#include "frontend/frontend_page_types.h"
#include "online/firebase_email_credential_provider.h"
#include "online/firebase_facebook_credential_provider.h"
#include "online/firebase_google_credential_provider.h"
#include "online/firebase_reset_password.h"
#include "online/firebase_sign_in_errors.h"
#include "online/goto_page_button.h"

namespace Skarnvald {
namespace {

using namespace VelkorGames::Authentication;

// What one account page's layout must hold: whether its email control may create an account, and
// the pages its goto buttons lead to, in the order they are found.
struct Layout {
  PageState state;
  bool createIfNotExist;
  std::vector<PageState> gotos;
};

TEST(AuthPagesContent, TheSignInControlsBindInEveryAccountLayout) {
  // Registration comes before any content is loaded, because the content names its components by
  // their registered types.
  RegisterAppComponentTypes();
  // The shipped UI manager content names the battle interface's pooled widgets.
  RegisterBattleUIComponentTypes();
  RegisterFrontendPageTypes();
  engine::HeadlessHarness h;
  engine::ContentStore& store = engine::ContentStore::Of(h.world());
  std::string error;
  ASSERT_TRUE(store.OpenDefault(&error)) << error;
  // The GUI manager has to exist first: its page manager carries the config that turns a page
  // state and a format into a layout address.
  engine::InstanceHandle gui = store.InstantiateAsync("Managers/GUI Manager");
  ASSERT_TRUE(h.StepUntil([&] { return gui.IsDone(); }, 10));
  ASSERT_TRUE(gui.Succeeded()) << gui.error();
  const PageConfig& pages = *GUIManager::Page()->pageConfig;

  const Layout layouts[] = {
      {PageState::AUTH_CREATE_USER, true, {PageState::AUTH_SIGN_IN, PageState::CREATE_USER}},
      {PageState::AUTH_SIGN_IN, false, {PageState::AUTH_RESET_PASSWORD, PageState::AUTH_CREATE_USER}},
      {PageState::AUTH_RESET_PASSWORD, false, {PageState::AUTH_SIGN_IN}},
  };
  // Two formats times three layouts make six templates, each instantiated, checked and destroyed
  // in turn.
  for (GameFormatType format : {GameFormatType::LANDSCAPE, GameFormatType::PORTRAIT}) {
    for (const Layout& layout : layouts) {
      const std::string address = pages.GetAddress(layout.state, format);
      SCOPED_TRACE(address);
      auto t = store.LoadTemplateNow(address, error);
      ASSERT_TRUE(t) << error;
      engine::Node* node = t->Instantiate();
      ASSERT_NE(node, nullptr);
      GamePage* page = node->GetComponent<GamePage>();
      ASSERT_NE(page, nullptr);
      // Guards against a config entry that points one format at the other's layout.
      EXPECT_EQ(page->ContentFormat(), format);
      if (layout.state == PageState::AUTH_SIGN_IN) {
        EXPECT_NE(dynamic_cast<AuthSignIn_Page*>(page), nullptr);
      }
      if (layout.state == PageState::AUTH_RESET_PASSWORD) {
        EXPECT_NE(dynamic_cast<AuthResetPassword_Page*>(page), nullptr);
      }
      // Gives the new controls a frame to hook themselves up; the checks on the buttons depend on
      // that.
      h.StepFrame();

      if (layout.state == PageState::AUTH_RESET_PASSWORD) {
        auto* reset = node->GetComponentInChildren<FirebaseResetPassword>(true);
        ASSERT_NE(reset, nullptr);
        ASSERT_NE(reset->button.Get(), nullptr);
        ASSERT_NE(reset->inputFieldEmail.Get(), nullptr);
        // Nothing has been typed, so the button is off; setting the text must be enough to turn it
        // on, with no further frame stepped.
        EXPECT_FALSE(reset->button.Get()->interactable);
        reset->inputFieldEmail.Get()->SetText("someone@skv.test");
        EXPECT_TRUE(reset->button.Get()->interactable);
        // The reset page asks for an email address only, so the email sign-in control must not be
        // in its layout.
        EXPECT_EQ(node->GetComponentInChildren<FirebaseEmailCredentialProvider>(true), nullptr);
      } else {
        auto* email = node->GetComponentInChildren<FirebaseEmailCredentialProvider>(true);
        ASSERT_NE(email, nullptr);
        // True only for the create-user page; on the sign-in page an unknown address must not lead
        // to a new account.
        EXPECT_EQ(email->createIfNotExist, layout.createIfNotExist);
        ASSERT_NE(email->button.Get(), nullptr);
        ASSERT_NE(email->inputFieldEmail.Get(), nullptr);
        ASSERT_NE(email->inputFieldPassword.Get(), nullptr);
        EXPECT_FALSE(email->button.Get()->interactable);
        email->inputFieldEmail.Get()->SetText("someone@skv.test");
        // The password ends in two spaces, and the button must still come on once both fields are
        // filled.
        email->inputFieldPassword.Get()->SetText("pw  ");
        EXPECT_TRUE(email->button.Get()->interactable);

        // No social SDK here: the buttons stay off and their status says why.
        auto* facebook = node->GetComponentInChildren<FirebaseFacebookCredentialProvider>(true);
        auto* google = node->GetComponentInChildren<FirebaseGoogleCredentialProvider>(true);
        ASSERT_NE(facebook, nullptr);
        ASSERT_NE(google, nullptr);
        ASSERT_NE(facebook->button.Get(), nullptr);
        ASSERT_NE(google->button.Get(), nullptr);
        EXPECT_FALSE(facebook->button.Get()->interactable);
        EXPECT_FALSE(google->button.Get()->interactable);
        ASSERT_NE(facebook->statusLabel.Get(), nullptr);
        // Only the Facebook status text is checked; for Google the disabled button is enough.
        EXPECT_FALSE(facebook->statusLabel.Get()->text().empty());
      }

      auto* errors = node->GetComponentInChildren<FirebaseSignInErrors>(true);
      // The error display is expected on all three pages, the reset page included.
      ASSERT_NE(errors, nullptr);
      EXPECT_NE(errors->errorField.Get(), nullptr);
      // An ASSERT, because the next lines read element 0 and an empty list would make that
      // undefined.
      ASSERT_FALSE(errors->errorMessages.empty());
      EXPECT_EQ(errors->errorMessages[0].code, 12);
      EXPECT_EQ(errors->errorMessages[0].Message, "Wrong password");

      std::vector<PageState> gotos;
      // Collects the target of each goto button in the order the search returns them. The
      // comparison below is by position, so swapping two buttons in a layout fails the test as
      // well.
      for (GotoPageButton* b : node->GetComponentsInChildren<GotoPageButton>(true)) {
        EXPECT_NE(b->submitButton.Get(), nullptr);
        // The page being left must be put in the history, so that the player can go back to it.
        EXPECT_TRUE(b->addToHistory);
        gotos.push_back(b->page);
      }
      EXPECT_EQ(gotos, layout.gotos);
      // The instance is removed and a frame stepped before the next layout is created, so that two
      // account pages are not alive together.
      engine::Destroy(node);
      h.StepFrame();
    }
  }
}

}  // namespace
}  // namespace Skarnvald
