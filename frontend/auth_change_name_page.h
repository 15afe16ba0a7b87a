#pragma once
// The change-name page (page state AUTH_CHANGE_NAME); no behaviour of its own yet.
#include "app/pages/game_page.h"

namespace Skarnvald {

class AuthChangeName_Page : public engine::Cloneable<AuthChangeName_Page, GamePage> {
 public:
  static void RegisterComponentType() { GamePage::RegisterPageType<AuthChangeName_Page>("AuthChangeName_Page"); }
};

}  // namespace Skarnvald
