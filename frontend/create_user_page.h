#pragma once
// The create-user form: registers a new user by the typed name ("auth/create-user") and
// starts the connect flow again. Serves the new-user step (page state AUTH_CREATE_USER)
// as well as CREATE_USER. Main loop only.
#include <string>

#include "app/pages/game_page.h"
#include "engine/core/object.h"

namespace engine {
class InputField;
}

namespace Skarnvald {

class MainButton;

class CreateUser_Page : public engine::Cloneable<CreateUser_Page, GamePage> {
 public:
  static constexpr const char* API_CREATE_USER = "auth/create-user";
  static constexpr const char* SUBMIT_TEXT = "SUBMIT";

  // Set in the layout.
  engine::Weak<MainButton> buttonSubmit;
  engine::Weak<engine::InputField> inputField;

  engine::Routine OnBeforeShow() override;
  void SubmitData(const std::string& name);

  static void RegisterComponentType();
};

}  // namespace Skarnvald
