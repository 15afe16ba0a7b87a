#pragma once
// The dialog the debug overlay opens with the run's first error: it lists the messages
// it was given (at most 50, each cut to 5000 characters) and, when the player closes it,
// reports the latest one to the server and goes back.
#include <cstddef>
#include <string>
#include <vector>

#include "app/pages/i_error_message_modal.h"
#include "app/pages/modal.h"
#include "engine/core/object.h"

namespace engine {
class Label;
}

namespace Skarnvald {

class MainButton;

class ErrorMessage_Modal : public engine::Cloneable<ErrorMessage_Modal, Modal>, public IErrorMessageModal {
 public:
  static constexpr std::size_t MAX_LOG_ENTRIES = 50;
  static constexpr std::size_t MAX_CHARACTER_AMOUNT_PER_LOG = 5000;
  static constexpr const char* REPORT_TYPE = "Bug Found";

  // Set in the layout.
  engine::Weak<engine::Label> labelMessage;
  engine::Weak<MainButton> buttonClose;

  // Cuts and adds the message, and arms the close button to report this message.
  void Setup(const std::string& messageText) override;
  // The first MAX_CHARACTER_AMOUNT_PER_LOG characters (code points; a character is never split).
  static std::string TruncateLog(const std::string& s);
  // Adds the message while fewer than MAX_LOG_ENTRIES are listed and rewrites the label.
  void AddLog(const std::string& messageText);
  const std::vector<std::string>& logs() const { return logs_; }

  void OnCloned(const engine::CloneMap& map) override;
  static void RegisterComponentType();

 private:
  static void SendReportAndGoBack(const std::string& message);

  std::vector<std::string> logs_;
};

}  // namespace Skarnvald
