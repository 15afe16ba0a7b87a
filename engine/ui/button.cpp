#include "engine/ui/button.h"

#include "engine/core/node.h"

namespace engine {

bool Button::AcceptsClick(std::string* whyNot) const {
  if (!enabled()) {
    if (whyNot) *whyNot = "its button is disabled";
    return false;
  }
  if (!interactable) {
    if (whyNot) *whyNot = "its button is not interactable";
    return false;
  }
  return true;
}

void Button::OnPointerClick() {
  ++clicks_;
  // A copy: the action may replace itself or destroy the button.
  auto action = onClick;
  if (action) action();
}

}  // namespace engine
