#pragma once
// A text label.
#include <string>
#include <utility>

#include "engine/ui/graphic.h"

namespace engine {

class Label : public Cloneable<Label, Graphic> {
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  float fontSize() const { return fontSize_; }
  void SetFontSize(float size) { fontSize_ = size; }

 private:
  std::string text_;
  float fontSize_ = 36;
};

}  // namespace engine
