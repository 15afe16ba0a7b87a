/*
 * Keeps two cached layouts of the label's text and rebuilds one when the inputs saved with it
 * differ from the current ones. Changes a caller makes through mutableTextInfo therefore last
 * until the text, colour or font size changes.
 */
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

const ArrangedText& Label::Arranged(Color32 baseColor, float wrapWidth, float boxHeight) const {
  const bool same = hasArranged_ && arrangedKey_.text == text_ && arrangedKey_.color == baseColor &&
                    arrangedKey_.fontSize == fontSize_ && arrangedKey_.wrapWidth == wrapWidth &&
                    arrangedKey_.boxHeight == boxHeight && arrangedKey_.bestFitMin == bestFitMinSize;
  // Only one arrangement is kept: asking with another width rebuilds it and overwrites what
  // earlier references show.
  if (!same) {
    arranged_ = TextLayout::Arrange(text_, baseColor, fontSize_, wrapWidth, boxHeight, bestFitMinSize);
    arrangedKey_ = {text_, baseColor, fontSize_, wrapWidth, boxHeight, bestFitMinSize};
    hasArranged_ = true;
  }
  return arranged_;
}

}  // namespace engine
