#pragma once
// The play button shared by the main page and the play dialog: a play and a cancel label
// (the cancel one shows while a search runs), the animator boolean "Cancel" for the art
// that has one, and a click raised as OnButtonClick. Main loop only.
#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Animator;
class Button;
class Label;
}  // namespace engine

namespace Skarnvald {

class ButtonClickBehaviour;

class PageElement_PlayButton : public engine::Cloneable<PageElement_PlayButton> {
 public:
  std::function<void()> OnButtonClick;

  // Set in the layout.
  engine::Weak<ButtonClickBehaviour> buttonPlay;
  engine::Weak<engine::Label> labelPlayButtonPlay;
  engine::Weak<engine::Label> labelPlayButtonCancel;
  engine::Weak<engine::Animator> animationController;
  engine::Weak<engine::Button> buttonProtoType;

  void TogglePlayButtonCancelState(bool cancel);
  void TogglePlayButtonInteractivity(bool interactable);
  bool IsInCancelState() const { return cancelState_; }
  bool IsInteractable() const;

  void OnCloned(const engine::CloneMap& map) override;
  static void RegisterComponentType();

 protected:
  void Awake() override;

 private:
  bool cancelState_ = false;
};

}  // namespace Skarnvald
