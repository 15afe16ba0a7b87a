/*
 * Sends the same request in two ways: OnBeforeShow() waits for it, so the page is not ready before
 * the loading is over, while a button press sends it and returns at once. Both hand the reply to a
 * static handler that has no access to a page.
 */
#include "frontend/developer/test_page.h"

#include <string>

#include "app/widgets/main_button.h"
#include "app/widgets/swipeable.h"
#include "engine/content/component_registry.h"
#include "engine/core/log.h"
#include "game/helpers/extension_methods.h"

namespace Skarnvald {

engine::Routine Test_Page::OnBeforeShow() {
  // The button's callback holds the page weakly, so a press after the page is gone does nothing.
  engine::Weak<Test_Page> self(this);
  if (MainButton* b = button.Get())
    b->Setup("GetUnits", MainButtonColorPreset::BLACK, [self] {
      if (Test_Page* page = self.Get()) page->GetUnitsNow();
    });
  co_await LoadDataBeforeShow(GET_UNITS_PATH, &Test_Page::SuccessHandler, nullptr);
  // Set after the wait, so swipes made while the page is still loading are not logged by it.
  if (Swipeable* swipe = swipeable.Get())
    swipe->OnSwipe = [](Swipeable::SwipeDirection direction) { engine::Log::Info(Test_Page::SwipeName(direction)); };
}

const char* Test_Page::SwipeName(Swipeable::SwipeDirection direction) {
  switch (direction) {
    case Swipeable::SwipeDirection::LEFT: return "LEFT";
    case Swipeable::SwipeDirection::RIGHT: return "RIGHT";
    case Swipeable::SwipeDirection::UP: return "UP";
    case Swipeable::SwipeDirection::DOWN: return "DOWN";
  }
  // Reached only by a value outside the four directions, which gets an empty name.
  return "";
}

void Test_Page::GetUnitsNow() { LoadData(GET_UNITS_PATH, &Test_Page::SuccessHandler, nullptr); }

void Test_Page::SuccessHandler(const engine::Json& reply) {
  if (!ExtensionMethods::DataNotNullOrError(reply)) {
    (void)ExtensionMethods::HasError(reply);
    return;
  }
}

void Test_Page::RegisterComponentType() {
  RegisterPageType<Test_Page>("Test_Page");
  engine::ComponentRegistry::Instance()
      .Extend<Test_Page>("Test_Page", "Test_Page")
      .Field("button", &Test_Page::button)
      .Field("swipeable", &Test_Page::swipeable);
}

}  // namespace Skarnvald
