#pragma once
// Base of every dialog. The dialog host (ModalManager) loads it, sets its Type, lets the
// opener set it up and then runs its hooks: OnBeforeShow, OnShow, OnHide, and the
// opening and closing sounds.
#include <functional>

#include "engine/content/content_store.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/helpers/game_format_type.h"
#include "game/helpers/modal_type.h"

namespace Skarnvald {

class Modal : public engine::Cloneable<Modal> {
 public:
  // The common UI sounds the base plays (values of the common UI sound bank).
  static constexpr int SOUND_BUTTON_CONFIRM = 1;
  static constexpr int SOUND_BUTTON_CANCEL = 2;

  ModalType Type() const { return type_; }
  void Type(ModalType type) { type_ = type; }

  // Template settings.
  GameFormatType contentFormat = GameFormatType::PORTRAIT;
  bool closeOnBackgroundClick = true;

  GameFormatType ContentFormat() const { return contentFormat; }
  bool ContentFormatIsLandscape() const { return contentFormat == GameFormatType::LANDSCAPE; }

  virtual engine::Routine OnBeforeShow();
  virtual engine::Routine OnShow();
  virtual void OnHide() {}
  virtual void OpenModalSound();
  virtual void CloseModalSound();

  engine::Routine RunOnBeforeShow();
  engine::Routine RunOnShow();
  void RunOnHide() { OnHide(); }

  // Starts the dialog host's show sequence (always GUIManager::Modal).
  void Show();

  // The dialog of a finished instantiation, its Type set; null (and the error line
  // "Failed to load modalType: " with the type's name) when it failed or is no dialog.
  static Modal* FromLoadedInstance(const engine::InstanceHandle& handle, ModalType type);

  static void RegisterComponentType();
  template <typename T>
  static void RegisterModalType(const std::string& name);

 private:
  ModalType type_ = ModalType::EMPTY;
};

}  // namespace Skarnvald

#include "engine/content/component_registry.h"

namespace Skarnvald {

template <typename T>
void Modal::RegisterModalType(const std::string& name) {
  engine::ComponentRegistry::Instance()
      .Register<T>(name)
      .Field("contentFormat", &Modal::contentFormat)
      .Field("closeOnBackgroundClick", &Modal::closeOnBackgroundClick);
}

}  // namespace Skarnvald
