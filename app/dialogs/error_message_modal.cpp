#include "app/dialogs/error_message_modal.h"

#include "app/pages/back_logic.h"
#include "app/widgets/main_button.h"
#include "engine/core/log.h"
#include "engine/ui/label.h"
#include "game/helpers/label_setup.h"
#include "online/api_call_manager.h"

namespace Skarnvald {

void ErrorMessage_Modal::OnCloned(const engine::CloneMap& map) {
  labelMessage = map.Remap(labelMessage);
  buttonClose = map.Remap(buttonClose);
}

std::string ErrorMessage_Modal::TruncateLog(const std::string& s) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // A byte that is not a UTF-8 continuation byte starts a character.
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && characters++ == MAX_CHARACTER_AMOUNT_PER_LOG)
      return s.substr(0, i);
  }
  return s;
}

void ErrorMessage_Modal::AddLog(const std::string& messageText) {
  if (logs_.size() >= MAX_LOG_ENTRIES) return;
  logs_.push_back(messageText);
  std::string text;
  for (const std::string& log : logs_) text += log + "\n\n";
  ExtensionMethods::Setup(labelMessage.Get(), text);
}

void ErrorMessage_Modal::Setup(const std::string& messageText) {
  // The overlay hands over redacted lines; redacting here keeps a secret registered since
  // out of the dialog and of the report as well.
  const std::string message = TruncateLog(engine::Log::Redact(messageText));
  AddLog(message);
  if (MainButton* b = buttonClose.Get())
    b->Setup("Close and Send Error Log", MainButtonColorPreset::RED, [message] { SendReportAndGoBack(message); });
}

void ErrorMessage_Modal::SendReportAndGoBack(const std::string& message) {
  // Sent without waiting: a failed report changes nothing here.
  if (APICallManager* api = APICallManager::Instance()) api->SendErrorLogSimple(REPORT_TYPE, {message});
  BackLogic::GoBack();
}

void ErrorMessage_Modal::RegisterComponentType() {
  RegisterModalType<ErrorMessage_Modal>("ErrorMessage_Modal");
  engine::ComponentRegistry::Instance()
      .Extend<ErrorMessage_Modal>("ErrorMessage_Modal", "ErrorMessage_Modal")
      .Field("labelMessage", &ErrorMessage_Modal::labelMessage)
      .Field("buttonClose", &ErrorMessage_Modal::buttonClose);
}

}  // namespace Skarnvald
