#pragma once
// The account page of page state AUTH_CREATE_USER; no behaviour of its own yet.
#include "app/pages/game_page.h"

namespace Skarnvald {

class AuthCreateAccount_Page : public engine::Cloneable<AuthCreateAccount_Page, GamePage> {
 public:
  static void RegisterComponentType() { GamePage::RegisterPageType<AuthCreateAccount_Page>("AuthCreateAccount_Page"); }
};

}  // namespace Skarnvald
