#pragma once
// The first-run question how familiar the player is with auto battlers. A newcomer goes
// into the tutorial battle; an expert skips it for good (the tutorial is marked completed).
// Opened by the main page with hiding blocked, so only its two buttons close it. Main loop.
#include "app/pages/modal.h"
#include "engine/core/object.h"
#include "engine/core/tween.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

namespace Skarnvald {

class ButtonClickBehaviour;

class TutorialSelection_Modal : public engine::Cloneable<TutorialSelection_Modal, Modal> {
 public:
  static constexpr float PRESS_SCALE = 0.93f;

  // Set in the layout.
  engine::Weak<ButtonClickBehaviour> buttonNewbie, buttonExpert;
  engine::Weak<engine::Label> labelNewbie, labelExpert, headerLabel;

  // Wires both buttons and writes the three texts in the current language.
  void Setup();

  void OnCloned(const engine::CloneMap& map) override;
  static void RegisterComponentType();

 private:
  void ChooseNewbie();
  void ChooseExpert();
  // Scales the pressed button down and back.
  static void PressEffect(engine::Node* button);
};

}  // namespace Skarnvald
