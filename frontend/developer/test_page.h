#pragma once
// The developer test page (page state TEST, testing mode only): it fetches the unit
// catalogue through the page's data loading while it is prepared and again on each
// "GetUnits" press, and writes the swipes it sees to the log. The replies change nothing.
#include "app/pages/game_page.h"
#include "app/widgets/swipeable.h"
#include "engine/core/object.h"
#include "engine/data/json.h"

namespace Skarnvald {

class MainButton;

class Test_Page : public engine::Cloneable<Test_Page, GamePage> {
 public:
  static constexpr const char* GET_UNITS_PATH = "public/get-units";

  engine::Weak<MainButton> button;
  engine::Weak<Swipeable> swipeable;

  engine::Routine OnBeforeShow() override;
  void GetUnitsNow();
  static void SuccessHandler(const engine::Json& reply);
  static const char* SwipeName(Swipeable::SwipeDirection direction);

  static void RegisterComponentType();
};

}  // namespace Skarnvald
