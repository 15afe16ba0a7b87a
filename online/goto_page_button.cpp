/*
 * Sends a button click to the front-end router, which shows the configured page.
 */
#include "online/goto_page_button.h"

#include "engine/core/links.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "online/i_front_end_router.h"

namespace Skarnvald::VelkorGames::Authentication {

void GotoPageButton::Start() {
  // A button assigned beforehand is kept; otherwise the one on this node is used.
  if (!submitButton.Get()) submitButton = engine::Weak<engine::Button>(node()->GetComponent<engine::Button>());
  engine::Weak<GotoPageButton> self(this);
  if (engine::Button* b = submitButton.Get())
    b->onClick = [self] {
      if (auto* me = self.Get()) me->OnClick();
    };
}

void GotoPageButton::OnClick() {
  // The router is looked up at each click, so it may be provided after Start.
  if (IFrontEndRouter* router = engine::Links::Get<IFrontEndRouter>())
    router->ShowPage(page, nullptr, addToHistory);
  else
    engine::Log::Warning("No page framework to show the page");
}

}  // namespace Skarnvald::VelkorGames::Authentication
