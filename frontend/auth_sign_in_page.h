#pragma once
// The account page of page state AUTH_SIGN_IN; its layout carries the sign-in controls,
// the page itself has no behaviour.
#include "app/pages/game_page.h"

namespace Skarnvald {

class AuthSignIn_Page : public engine::Cloneable<AuthSignIn_Page, GamePage> {
 public:
  static void RegisterComponentType() { GamePage::RegisterPageType<AuthSignIn_Page>("AuthSignIn_Page"); }
};

}  // namespace Skarnvald
