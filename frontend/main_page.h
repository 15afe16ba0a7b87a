#pragma once
// The main page, the hub between matches (page state MAIN); no behaviour of its own yet.
#include "app/pages/game_page.h"

namespace Skarnvald {

class Main_Page : public engine::Cloneable<Main_Page, GamePage> {
 public:
  static void RegisterComponentType() { GamePage::RegisterPageType<Main_Page>("Main_Page"); }
};

}  // namespace Skarnvald
