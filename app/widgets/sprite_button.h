#pragma once
// A picture button that shrinks while pressed and lights a highlight while hovered.
#include <functional>

#include "app/widgets/button_click_behaviour.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Image;
class Node;
}  // namespace engine

namespace Skarnvald {

class SpriteButton : public engine::Cloneable<SpriteButton> {
 public:
  engine::Weak<ButtonClickBehaviour> clickBehaviour;
  engine::Weak<engine::Node> graphicsHolder;   // shrinks while pressed
  engine::Weak<engine::Node> highlightObject;  // optional
  engine::Weak<engine::Image> iconHolder;      // filled by the screens using the button

  void Setup(std::function<void()> OnClickCallback);
  void ToggleHighlight(bool toggle);

  void OnCloned(const engine::CloneMap& map) override;
};

}  // namespace Skarnvald
