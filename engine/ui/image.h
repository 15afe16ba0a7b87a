#pragma once
// A picture: a sprite by name, tinted by the colour, optionally filled only in part.
#include <string>
#include <utility>

#include "engine/ui/graphic.h"

namespace engine {

class Image : public Cloneable<Image, Graphic> {
 public:
  enum class Type { Simple, Sliced, Filled };
  // How a Filled image shows its fill amount: from the left, from the bottom, or a
  // clockwise sweep from the top.
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  const std::string& sprite() const { return sprite_; }
  void SetSprite(std::string name) {
    if (name == sprite_) return;
    sprite_ = std::move(name);
    MarkNodeChanged();
  }
  Type type() const { return type_; }
  void SetType(Type t) {
    if (t == type_) return;
    type_ = t;
    MarkNodeChanged();
  }
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);  // kept within 0..1
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m) {
    if (m == fillMethod_) return;
    fillMethod_ = m;
    MarkNodeChanged();
  }

 private:
  std::string sprite_;
  Type type_ = Type::Simple;
  float fillAmount_ = 1;
  FillMethod fillMethod_ = FillMethod::Horizontal;
};

}  // namespace engine
