#pragma once
// An invisible touch target: a text element that shows nothing and still takes pointer
// hits over its rectangle, so an empty area can be made pressable.
#include "engine/ui/label.h"

namespace Skarnvald {

class Touchable : public engine::Cloneable<Touchable, engine::Label> {
 public:
  Touchable() {
    SetText("");
    SetColor(engine::Color::clear());
    SetRaycastTarget(true);
  }
  // The renderer draws nothing for it.
  static constexpr bool drawsNothing = true;
};

}  // namespace Skarnvald
