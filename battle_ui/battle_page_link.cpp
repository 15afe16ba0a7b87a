/*
 * Asks the page manager for the battle page and keeps the caller's completion until the page
 * reports that it is up.
 */
#include "battle_ui/battle_page_link.h"

#include "app/pages/gui_manager.h"
#include "app/pages/page_manager.h"
#include "engine/core/links.h"
#include "engine/core/log.h"
#include "game/helpers/page_state.h"

namespace Skarnvald {

BattlePageLink* BattlePageLink::Provided() { return dynamic_cast<BattlePageLink*>(engine::Links::Get<IBattlePage>()); }

void BattlePageLink::ShowBattlePage(std::function<void()> onShown) {
  PageManager* pages = GUIManager::Page();
  if (!pages) {
    // Without a UI the match still runs: count the page as shown.
    engine::Log::Error("BattlePageLink | no page manager: the battle page cannot show");
    if (onShown) onShown();
    return;
  }
  pending_ = std::move(onShown);
  pages->Show(PageState::BATTLE_UI, false);
}

void BattlePageLink::PageShown() {
  // The completion is taken out before it runs, so it may itself request the page and store a new
  // one.
  auto done = std::move(pending_);
  pending_ = nullptr;
  if (done) done();
}

}  // namespace Skarnvald
