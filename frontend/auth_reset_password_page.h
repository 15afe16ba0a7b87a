#pragma once
// The account page of page state AUTH_RESET_PASSWORD; its layout carries the
// password-reset control, the page itself has no behaviour.
#include "app/pages/game_page.h"

namespace Skarnvald {

class AuthResetPassword_Page : public engine::Cloneable<AuthResetPassword_Page, GamePage> {
 public:
  static void RegisterComponentType() { GamePage::RegisterPageType<AuthResetPassword_Page>("AuthResetPassword_Page"); }
};

}  // namespace Skarnvald
