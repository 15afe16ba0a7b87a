#pragma once
// The change-name page (page state AUTH_CHANGE_NAME): the confirm button is enabled while
// the typed name, trailing white space removed, is not empty; confirming sends
// "settings/set-name", stores the name in the session and opens the main page. Main loop
// only.
#include <string>

#include "app/pages/game_page.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace engine {
class InputField;
}

namespace Skarnvald {

class ButtonClickBehaviour;

class AuthChangeName_Page : public engine::Cloneable<AuthChangeName_Page, GamePage> {
 public:
  static constexpr const char* API_SET_NAME = "settings/set-name";

  // Set in the layout; without _btn the first button among the page's children is taken.
  engine::Weak<ButtonClickBehaviour> _btn;
  engine::Weak<engine::InputField> inputFieldName;
  // The validated name.
  std::string username;

  engine::Routine OnBeforeShow() override;
  bool Validate();
  void ChangeName();
  // The name as sent: trailing white space removed, leading white space kept.
  static std::string TrimEnd(const std::string& text);

  static void RegisterComponentType();

 private:
  ButtonClickBehaviour* Button();
  engine::Subscription valueChanged_;
};

}  // namespace Skarnvald
