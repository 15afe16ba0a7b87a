#pragma once
// The create-user step (page state CREATE_USER); no behaviour of its own yet.
#include "app/pages/game_page.h"

namespace Skarnvald {

class CreateUser_Page : public engine::Cloneable<CreateUser_Page, GamePage> {
 public:
  static void RegisterComponentType() { GamePage::RegisterPageType<CreateUser_Page>("CreateUser_Page"); }
};

}  // namespace Skarnvald
