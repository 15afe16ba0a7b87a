/*
 * Connects a click behaviour's events to the button's looks and to the caller's action. Setup must
 * run once the click behaviour is assigned, and running it again replaces the handlers. Pressing
 * also drops the highlight, which stays off after release until a new hover begins.
 */
#include "app/widgets/sprite_button.h"

#include "engine/core/node.h"
#include "engine/ui/image.h"
#include "game/helpers/tween_helper.h"

namespace Skarnvald {

void SpriteButton::Setup(std::function<void()> OnClickCallback) {
  ButtonClickBehaviour* b = clickBehaviour.Get();
  if (!b) return;
  // The handlers live in the click behaviour, so they reach this button weakly and do nothing once
  // it is gone.
  engine::Weak<SpriteButton> self(this);
  b->OnButtonDown = [self] {
    engine::IfAlive(self, [](SpriteButton& s) {
      s.ToggleHighlight(false);
      TweenHelper::ButtonInteractTween(s.graphicsHolder.Get(), true, 0.1f);
    });
  };
  b->OnButtonUp = [self] {
    engine::IfAlive(self,
                    [](SpriteButton& s) { TweenHelper::ButtonInteractTween(s.graphicsHolder.Get(), false, 0.1f); });
  };
  // The action is owned by the handler itself; an empty one is accepted.
  b->OnButtonClick = [cb = std::move(OnClickCallback)] {
    if (cb) cb();
  };
  b->OnMouseOverBegin = [self] { engine::IfAlive(self, [](SpriteButton& s) { s.ToggleHighlight(true); }); };
  b->OnMouseOverStop = [self] { engine::IfAlive(self, [](SpriteButton& s) { s.ToggleHighlight(false); }); };
}

void SpriteButton::OnCloned(const engine::CloneMap& map) {
  clickBehaviour = map.Remap(clickBehaviour);
  graphicsHolder = map.Remap(graphicsHolder);
  highlightObject = map.Remap(highlightObject);
  iconHolder = map.Remap(iconHolder);
}

void SpriteButton::ToggleHighlight(bool toggle) {
  if (engine::Node* h = highlightObject.Get()) h->SetActive(toggle);
}

}  // namespace Skarnvald
