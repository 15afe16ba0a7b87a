#pragma once
// The battle core's request for the battle page: shows BATTLE_UI through the page manager
// (not added to the back history) and reports once the page has come up. The client's
// composition root provides one as the IBattlePage link; the page tells the provided link
// when its show step ran. Main loop only.
#include <functional>

#include "battle/i_battle_page.h"

namespace Skarnvald {

class BattlePageLink : public IBattlePage {
 public:
  // The link the world provides, when it is this kind (the one a page reports to).
  static BattlePageLink* Provided();

  void ShowBattlePage(std::function<void()> onShown) override;
  // Called by the battle page when it is up: runs the pending completion once.
  void PageShown();

 private:
  std::function<void()> pending_;
};

}  // namespace Skarnvald
