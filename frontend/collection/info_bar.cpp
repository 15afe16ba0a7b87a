/*
 * Turns small page buttons into navigation: a press asks the page manager for the target page, and
 * an absent button or page manager makes that step do nothing.
 */
#include "frontend/collection/info_bar.h"

#include "app/pages/gui_manager.h"
#include "app/pages/page_manager.h"

namespace Skarnvald {

void InfoBar::Show(PageState target) {
  if (PageManager* pages = GUIManager::Page()) pages->Show(target, true);
}

void InfoBar::Wire(const engine::Weak<SpriteButton>& button, PageState target) {
  if (SpriteButton* b = button.Get()) b->Setup([target] { Show(target); });
}

void InfoBar::WireShop(const engine::Weak<ButtonClickBehaviour>& button) {
  if (ButtonClickBehaviour* b = button.Get()) b->OnButtonClick = [] { Show(PageState::SHOP); };
}

}  // namespace Skarnvald
