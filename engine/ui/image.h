#pragma once
// A picture: a sprite by name, tinted by the colour, optionally filled only in part.
#include <string>
#include <utility>

#include "engine/ui/graphic.h"

namespace engine {

class Image : public Cloneable<Image, Graphic> {
 public:
  enum class Type { Simple, Sliced, Filled };

  const std::string& sprite() const { return sprite_; }
  void SetSprite(std::string name) { sprite_ = std::move(name); }
  Type type() const { return type_; }
  void SetType(Type t) { type_ = t; }
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);  // kept within 0..1

 private:
  std::string sprite_;
  Type type_ = Type::Simple;
  float fillAmount_ = 1;
};

}  // namespace engine
