#include "engine/ui/label.h"

namespace engine {

TextInfo& Label::mutableTextInfo() const {
  if (!hasLayout_ || layoutText_ != text_ || !(layoutColor_ == color()) || layoutFontSize_ != fontSize_) {
    layout_ = TextLayout::Layout(text_, color(), fontSize_);
    layoutText_ = text_;
    layoutColor_ = color();
    layoutFontSize_ = fontSize_;
    hasLayout_ = true;
  }
  return layout_;
}

}  // namespace engine
