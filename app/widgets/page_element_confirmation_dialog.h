#pragma once
// An in-page confirm-or-cancel panel with a header, a description, two text buttons and
// a close button. It never hides itself; its owner decides in the handlers.
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Label;
}

namespace Skarnvald {

class ButtonClickBehaviour;
class MainButton;

class PageElement_ConfirmationDialog : public engine::Cloneable<PageElement_ConfirmationDialog> {
 public:
  engine::Weak<engine::Label> labelConfirmationHeader, labelConfirmationDescription;
  engine::Weak<MainButton> buttonConfirm, buttonCancel;
  engine::Weak<ButtonClickBehaviour> buttonClose;

  std::function<void()> OnConfirm, OnCancel, OnClose;

  void Show(const std::string& header, const std::string& description) {
    Show(header, description, "Confirm", "Cancel");
  }
  void Show(const std::string& header, const std::string& description, const std::string& confirmText,
            const std::string& cancelText);
  void Hide();

  void OnCloned(const engine::CloneMap& map) override;
};

}  // namespace Skarnvald
