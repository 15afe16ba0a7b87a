#pragma once
// A dialog around the in-page confirmation panel: confirm, or cancel (its cancel and
// close buttons both cancel). Either way it then hides the current dialog.
#include <functional>
#include <string>

#include "app/pages/modal.h"
#include "engine/core/object.h"

namespace Skarnvald {

class PageElement_ConfirmationDialog;

class GenericConfirm_Modal : public engine::Cloneable<GenericConfirm_Modal, Modal> {
 public:
  static constexpr const char* HEADER = "Quit Game?";
  static constexpr const char* DESCRIPTION = "Are you sure you want to quit the game?";

  // Set in the layout.
  engine::Weak<PageElement_ConfirmationDialog> confirmationDialog;

  // Single handler slots.
  std::function<void()> OnConfirm, OnCancel;

  // Shows the quit question; a non-empty `questionText` takes the description's place.
  void Setup(const std::string& questionText);
  void Confirm();
  void Cancel();

  void OnCloned(const engine::CloneMap& map) override;
  static void RegisterComponentType();
};

}  // namespace Skarnvald
