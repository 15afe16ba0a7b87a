#pragma once
// Shows one dialog at a time above the current page: loads the dialog of a ModalType in
// the current layout, hands it to the opener to set up, fades it in and out. The five
// events and BlockHide belong to one showing: a replaced or hidden dialog clears them,
// so openers set them after the dialog was loaded.
#include <functional>

#include "app/pages/modal.h"
#include "app/pages/modal_config.h"
#include "engine/content/component_registry.h"
#include "engine/content/content_store.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "engine/core/tween.h"
#include "engine/ui/button.h"

namespace engine {
class Canvas;
class CanvasGroup;
}  // namespace engine

namespace Skarnvald {

class ModalManager : public engine::Component {
 public:
  static constexpr float FADE_IN_TIME = 0.1f;
  static constexpr float FADE_OUT_TIME = 0.05f;

  // Set in the UI manager content.
  engine::Canvas* modalCanvas = nullptr;
  engine::Weak<engine::Node> modalHolder;
  ModalConfig* modalConfig = nullptr;
  engine::CanvasGroup* modalCanvasGroup = nullptr;
  // The full-screen click catcher behind the dialog.
  engine::Button* modelCloseCollider = nullptr;

  engine::Event<> OnBeforeShow;
  engine::Event<> OnShow;
  engine::Event<> OnBeforeHide;
  engine::Event<> OnHide;
  engine::Event<float> OnHideFade;

  bool ModalIsVisible() const { return modalIsVisible_; }
  Modal* CurrentModal() const { return currentModal_.Get(); }
  bool BlockHide() const { return blockHide_; }
  void BlockHide(bool block) { blockHide_ = block; }
  bool IsAnimating() const { return isAnimating; }

  // Loads the dialog of `type` and hands it to OnComplete (not run when it fails).
  void Instantiate(ModalType type, std::function<void(Modal*)> OnComplete);
  void SetModalAndShow(ModalType type);
  void Show();
  void Hide(bool ignoreBlock);
  void HideLogic();
  void HideInstantly();
  void ClearAndReset();
  void ClearModalHolder();
  void ToggleCanvas(bool toggle);

  static void RegisterComponentType();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine LoadModal(std::uint64_t serial, ModalType type, std::function<void(Modal*)> OnComplete);
  engine::Routine ShowModal(std::uint64_t serial);
  engine::Routine ShowModalSecondPart(std::uint64_t serial);
  void OnBackgroundClick();

  bool modalIsVisible_ = false;
  engine::Weak<Modal> currentModal_;
  bool isAnimating = false;
  engine::TweenId tweenID = 0;
  bool blockHide_ = false;
  engine::InstanceHandle handleLoadModal;
  // Moves on whenever a dialog is replaced or removed, so steps of an older showing stop.
  std::uint64_t serial_ = 0;
  engine::RoutineRef loadRoutine_;
};

}  // namespace Skarnvald
