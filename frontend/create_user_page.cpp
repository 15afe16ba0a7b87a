/*
 * Wires the form's button and sends its one request. A press reads the input field and passes the
 * text to SubmitData(), whose reply handler either stops on an error or has the game manager
 * connect again. That handler captures nothing of the page, so it works even if the page is gone
 * when the reply arrives.
 */
#include "frontend/create_user_page.h"

#include "app/startup/game_manager.h"
#include "app/widgets/main_button.h"
#include "engine/core/node.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "game/helpers/extension_methods.h"
#include "game/helpers/util.h"
#include "online/api_call_manager.h"

namespace Skarnvald {

engine::Routine CreateUser_Page::OnBeforeShow() {
  if (MainButton* submit = buttonSubmit.Get()) {
    // The button keeps this callback, so it holds the page weakly and does nothing once the page
    // is gone. The field is read at the press, not here, to get the text as typed by then.
    engine::Weak<CreateUser_Page> self(this);
    submit->Setup(SUBMIT_TEXT, MainButtonColorPreset::RED, [self] {
      CreateUser_Page* page = self.Get();
      if (!page) return;
      engine::InputField* field = page->inputField.Get();
      page->SubmitData(field ? field->text() : std::string());
    });
  }
  co_return;
}

void CreateUser_Page::SubmitData(const std::string& name) {
  APICallManager* api = APICallManager::Instance();
  if (!api) return;
  api->Post(FieldMap{{"name", name}}, API_CREATE_USER, [](const engine::Json& reply) {
    // An error or a reply without data ends here, with no connect started.
    if (!ExtensionMethods::DataNotNullOrError(reply)) return;
    Util::Log("Create User : SUCCESS! Redirecting to Connect...");
    if (GameManager* game = GameManager::Instance()) game->Connect();
  });
}

void CreateUser_Page::RegisterComponentType() {
  GamePage::RegisterPageType<CreateUser_Page>("CreateUser_Page");
  engine::ComponentRegistry::Instance()
      .Extend<CreateUser_Page>("CreateUser_Page", "CreateUser_Page")
      .Field("buttonSubmit", &CreateUser_Page::buttonSubmit)
      .Field("inputField", &CreateUser_Page::inputField);
}

}  // namespace Skarnvald
