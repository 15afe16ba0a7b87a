#pragma once
// A text label.
#include <string>
#include <utility>

#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

namespace engine {

class Label : public Cloneable<Label, Graphic> {
 public:
  enum class HorizontalAlignment { Left, Center, Right };
  enum class VerticalAlignment { Top, Middle, Bottom };

  // How the drawn text sits in the rectangle, whether it wraps at its width, and the
  // smallest size best fit may shrink it to (0: no best fit).
  HorizontalAlignment horizontalAlignment = HorizontalAlignment::Center;
  VerticalAlignment verticalAlignment = VerticalAlignment::Middle;
  bool wordWrap = true;
  float bestFitMinSize = 0;

  const std::string& text() const { return text_; }
  void SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    MarkNodeChanged();
  }
  float fontSize() const { return fontSize_; }
  void SetFontSize(float size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    MarkNodeChanged();
  }

  // The laid-out characters with their corner colours, rebuilt (every character in the
  // label's colour or its <color> tag) whenever the text, colour or font size changed.
  const TextInfo& textInfo() const { return mutableTextInfo(); }
  // For per-character colouring: edit the corner colours, then UpdateVertexData().
  TextInfo& mutableTextInfo() const;
  // Hands edited character colours to the renderer.
  void UpdateVertexData() { ++vertexDataVersion_; }
  int vertexDataVersion() const { return vertexDataVersion_; }
  // The text as shown, tags taken out.
  std::string plainText() const { return TextLayout::PlainText(text_); }
  // Width the text needs on one line per line break (the headless metric).
  float preferredWidth() const { return TextLayout::PreferredWidth(text_, fontSize_); }
  // The text arranged as drawn (TextLayout::Arrange at the font size, best fit down to
  // bestFitMinSize), kept while the text and these arguments stay: shaping is the dear part.
  const ArrangedText& Arranged(Color32 baseColor, float wrapWidth, float boxHeight) const;

 private:
  std::string text_;
  float fontSize_ = 36;
  int vertexDataVersion_ = 0;
  mutable TextInfo layout_;
  mutable bool hasLayout_ = false;
  mutable std::string layoutText_;
  mutable Color layoutColor_;
  mutable float layoutFontSize_ = 0;
  struct ArrangeKey {
    std::string text;
    Color32 color;
    float fontSize = 0, wrapWidth = 0, boxHeight = 0, bestFitMin = 0;
    bool operator==(const ArrangeKey&) const = default;
  };
  mutable ArrangedText arranged_;
  mutable ArrangeKey arrangedKey_;
  mutable bool hasArranged_ = false;
};

}  // namespace engine
