/*
 * Lets the player confirm a new name. Each edit runs Validate, which refreshes username and
 * decides whether the button can be pressed; ChangeName validates once more, posts the name, and
 * the reply updates the session and opens the main page.
 */
#include "frontend/auth_change_name_page.h"

#include "app/pages/gui_manager.h"
#include "app/pages/page_manager.h"
#include "app/widgets/button_click_behaviour.h"
#include "engine/core/node.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "game/helpers/page_state.h"
#include "online/api_call_manager.h"
#include "online/data_manager.h"

namespace Skarnvald {

std::string AuthChangeName_Page::TrimEnd(const std::string& text) {
  const auto end = text.find_last_not_of(" \t\r\n\f\v");
  // For "Ann  " the last kept index is 2, so three characters remain; text of white space alone
  // finds none and becomes empty.
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

ButtonClickBehaviour* AuthChangeName_Page::Button() {
  if (!_btn.Get())
    _btn = engine::Weak<ButtonClickBehaviour>(node()->GetComponentInChildren<ButtonClickBehaviour>(true));
  return _btn.Get();
}

bool AuthChangeName_Page::Validate() {
  engine::InputField* field = inputFieldName.Get();
  // A missing input field counts as an empty name, which keeps the button disabled.
  username = TrimEnd(field ? field->text() : std::string());
  return !username.empty();
}

engine::Routine AuthChangeName_Page::OnBeforeShow() {
  engine::Weak<AuthChangeName_Page> self(this);
  if (ButtonClickBehaviour* button = Button()) {
    button->OnButtonClick = [self] {
      if (AuthChangeName_Page* page = self.Get()) page->ChangeName();
    };
    // Sets the starting state, since no change event has arrived yet.
    button->isInteractable(Validate());
  }
  if (engine::InputField* field = inputFieldName.Get()) {
    valueChanged_ = field->onValueChanged.Add([self](const std::string&) {
      AuthChangeName_Page* page = self.Get();
      if (!page) return;
      if (ButtonClickBehaviour* b = page->Button()) b->isInteractable(page->Validate());
    });
  }
  co_return;
}

void AuthChangeName_Page::ChangeName() {
  if (!Validate()) return;
  APICallManager* api = APICallManager::Instance();
  if (!api) return;
  // The reply comes later, so it gets its own copy of the name and does not touch the page, which
  // may be gone by then.
  const std::string name = username;
  // Any reply counts: the server has no refusal for a name.
  api->Post(FieldMap{{"name", name}}, API_SET_NAME, [name](const engine::Json&) {
    DataManager::User().Name = name;
    if (PageManager* pages = GUIManager::Page()) pages->Show(PageState::MAIN, false);
  });
}

void AuthChangeName_Page::RegisterComponentType() {
  GamePage::RegisterPageType<AuthChangeName_Page>("AuthChangeName_Page");
  engine::ComponentRegistry::Instance()
      .Extend<AuthChangeName_Page>("AuthChangeName_Page", "AuthChangeName_Page")
      .Field("_btn", &AuthChangeName_Page::_btn)
      .Field("inputFieldName", &AuthChangeName_Page::inputFieldName);
}

}  // namespace Skarnvald
