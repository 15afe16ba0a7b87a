/*
 * Passes page and connect requests on to whichever page manager or game manager exists at the
 * moment of the call. When there is none, the request is logged as a warning and dropped, not
 * queued. Other code finds the one shared router through the current links, under its interface.
 */
#include "app/startup/front_end_router.h"

#include <string>

#include "app/pages/gui_manager.h"
#include "app/pages/page_manager.h"
#include "app/startup/game_manager.h"
#include "engine/core/links.h"
#include "engine/core/log.h"

namespace Skarnvald {

void FrontEndRouter::ShowPage(PageState page, PageOptionsPtr options, bool addToHistory) {
  PageManager* pages = GUIManager::Page();
  if (!pages) {
    engine::Log::Warning("No page manager to show " + std::string(engine::EnumName(page)));
    return;
  }
  pages->Show(page, std::move(options), addToHistory);
}

void FrontEndRouter::SetFirstPageAfterConnect(PageState page, PageOptionsPtr options) {
  GameManager* game = GameManager::Instance();
  if (!game) {
    engine::Log::Warning("No game manager to keep " + std::string(engine::EnumName(page)) + " for after the connect");
    return;
  }
  // Nothing is shown yet: GameManager::StartGame reads both values once the connect is done and
  // clears the options after use.
  game->FirstPageAfterConnect = page;
  game->FirstPageOptionsAfterLogin = std::move(options);
}

void FrontEndRouter::Connect() {
  GameManager* game = GameManager::Instance();
  if (!game) {
    engine::Log::Warning("No game manager to connect");
    return;
  }
  game->Connect();
}

FrontEndRouter& FrontEndRouter::Shared() {
  static FrontEndRouter router;
  return router;
}

void FrontEndRouter::Install() {
  // With no current links there is nowhere to register, and the call does nothing.
  if (engine::Links* links = engine::Links::Current()) links->Provide<IFrontEndRouter>(&Shared());
}

void FrontEndRouter::Uninstall() {
  if (engine::Links* links = engine::Links::Current()) links->Withdraw<IFrontEndRouter>(&Shared());
}

}  // namespace Skarnvald
