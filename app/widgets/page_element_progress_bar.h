#pragma once
// A horizontal progress bar: a fill between two margins, a flash marker at its end while
// not full, quarter ticks on wide bars and an optional "3/10" label.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Image;
class Label;
class RectTransform;
}  // namespace engine

namespace Skarnvald {

class PageElementProgressBar : public engine::Cloneable<PageElementProgressBar> {
 public:
  static constexpr float MIN_SIZE_FOR_QUARTER_TICKS = 700;
  static constexpr float FILL_MARGIN = 86;

  engine::Weak<engine::RectTransform> barRect, fillRect, flashRect;
  engine::Weak<engine::Image> fillImage;
  engine::Weak<engine::RectTransform> tick25, tick50, tick75;
  engine::Weak<engine::Label> optionalProgressLabel;

  // A maximum of 0 (or less) shows an empty bar.
  void Setup(float currentValue, float maxValue);
  void DisableTicks();

  void OnCloned(const engine::CloneMap& map) override;
};

}  // namespace Skarnvald
