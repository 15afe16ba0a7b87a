/*
 * Switches one button between a play face and a cancel face and passes its clicks on to whoever
 * set OnButtonClick. The widget decides nothing about searching: its owner sets the face and the
 * interactivity, which are independent of each other.
 */
#include "frontend/page_element_play_button.h"

#include "app/widgets/button_click_behaviour.h"
#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/scene3d/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "text/translated_term.h"

namespace Skarnvald {

void PageElement_PlayButton::Awake() {
  if (engine::Label* play = labelPlayButtonPlay.Get()) play->SetText(TranslatedTerm::Common::Play());
  if (engine::Label* cancel = labelPlayButtonCancel.Get()) cancel->SetText(TranslatedTerm::Common::Cancel());
  TogglePlayButtonCancelState(false);
  if (ButtonClickBehaviour* button = buttonPlay.Get()) {
    engine::Weak<PageElement_PlayButton> self(this);
    button->OnButtonClick = [self] {
      PageElement_PlayButton* widget = self.Get();
      if (!widget) return;
      // The handler is called through a copy, because it may replace OnButtonClick or destroy this
      // widget while it runs, which would otherwise destroy the function being executed.
      auto click = widget->OnButtonClick;
      if (click) click();
    };
  }
}

// The state is stored first and does not depend on the art, so IsInCancelState answers correctly
// even with no animator or labels set.
void PageElement_PlayButton::TogglePlayButtonCancelState(bool cancel) {
  cancelState_ = cancel;
  if (engine::Animator* animator = animationController.Get()) animator->SetBool("Cancel", cancel);
  // The placeholder art: one label or the other instead of an animated swap.
  if (engine::Label* play = labelPlayButtonPlay.Get()) play->node()->SetActive(!cancel);
  if (engine::Label* label = labelPlayButtonCancel.Get()) label->node()->SetActive(cancel);
}

void PageElement_PlayButton::TogglePlayButtonInteractivity(bool interactable) {
  if (engine::Button* button = buttonProtoType.Get()) button->interactable = interactable;
}

// A missing button counts as not interactable.
bool PageElement_PlayButton::IsInteractable() const {
  const engine::Button* button = buttonProtoType.Get();
  return button && button->interactable;
}

// Points the copy at its own button, labels and animator; a member left out here would keep
// referring to the parts of the source widget.
void PageElement_PlayButton::OnCloned(const engine::CloneMap& map) {
  buttonPlay = map.Remap(buttonPlay);
  labelPlayButtonPlay = map.Remap(labelPlayButtonPlay);
  labelPlayButtonCancel = map.Remap(labelPlayButtonCancel);
  animationController = map.Remap(animationController);
  buttonProtoType = map.Remap(buttonProtoType);
}

void PageElement_PlayButton::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<PageElement_PlayButton>("PageElement_PlayButton")
      .Field("buttonPlay", &PageElement_PlayButton::buttonPlay)
      .Field("labelPlayButtonPlay", &PageElement_PlayButton::labelPlayButtonPlay)
      .Field("labelPlayButtonCancel", &PageElement_PlayButton::labelPlayButtonCancel)
      .Field("animationController", &PageElement_PlayButton::animationController)
      .Field("buttonProtoType", &PageElement_PlayButton::buttonProtoType);
}

}  // namespace Skarnvald
