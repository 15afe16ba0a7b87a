/*
 * Gives three page types one shared behaviour, a back button that calls BackLogic::GoBack, and
 * registers each under its own name through one template.
 */
#include "frontend/mockups/back_only_page.h"

#include "app/pages/back_logic.h"
#include "app/widgets/button_click_behaviour.h"
#include "engine/content/component_registry.h"

namespace Skarnvald {

engine::Routine BackOnlyPage::OnBeforeShow() {
  if (ButtonClickBehaviour* back = backButton.Get()) back->OnButtonClick = [] { BackLogic::GoBack(); };
  co_return;
}

namespace {
// P is registered as a page type first, then extended under the same name with the backButton it
// inherits from BackOnlyPage.
template <typename P>
void RegisterBackOnly(const char* name) {
  GamePage::RegisterPageType<P>(name);
  engine::ComponentRegistry::Instance().Extend<P>(name, name).Field("backButton", &P::backButton);
}
}  // namespace

void Shop_Page::RegisterComponentType() { RegisterBackOnly<Shop_Page>("Shop_Page"); }
void News_Page::RegisterComponentType() { RegisterBackOnly<News_Page>("News_Page"); }
void Streaming_Page::RegisterComponentType() { RegisterBackOnly<Streaming_Page>("Streaming_Page"); }

}  // namespace Skarnvald
