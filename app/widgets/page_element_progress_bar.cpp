/*
 * Lays out a progress bar from a value and a maximum, deriving the fill's width, the flash's place
 * and the outer ticks from the bar's present width. The value is not kept, so Setup must run again
 * when the value or the bar's width changes. References are weak and looked up on each call;
 * without the bar, nothing is laid out.
 */
#include "app/widgets/page_element_progress_bar.h"

#include <cmath>

#include "engine/core/node.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/helpers/label_setup.h"
#include "game/helpers/tween_helper.h"

namespace Skarnvald {

void PageElementProgressBar::OnCloned(const engine::CloneMap& map) {
  barRect = map.Remap(barRect);
  fillRect = map.Remap(fillRect);
  flashRect = map.Remap(flashRect);
  fillImage = map.Remap(fillImage);
  tick25 = map.Remap(tick25);
  tick50 = map.Remap(tick50);
  tick75 = map.Remap(tick75);
  optionalProgressLabel = map.Remap(optionalProgressLabel);
}

void PageElementProgressBar::Setup(float currentValue, float maxValue) {
  engine::RectTransform* bar = barRect.Get();
  if (!bar) return;
  const float B = bar->size().x;
  const float inner = B - 2 * FILL_MARGIN;
  // The finite check turns an infinite or NaN value into an empty bar, since either would spread
  // into the sizes below.
  const float ratio = maxValue > 0 && std::isfinite(currentValue / maxValue) ? currentValue / maxValue : 0.0f;
  const float fillWidth = ratio * inner;
  // A bar 1000 wide has 1000 - 2 * 86 = 828 inside its margins, so 3 of 10 gives a fill of 248.4.
  if (engine::RectTransform* fill = fillRect.Get()) fill->sizeDelta.x = fillWidth;
  if (engine::RectTransform* flash = flashRect.Get()) {
    if (engine::Node* n = flash->node()) n->SetActive(currentValue < maxValue);
    flash->anchoredPosition.x = fillWidth + FILL_MARGIN - flash->size().x / 2;
  }
  engine::RectTransform *t25 = tick25.Get(), *t50 = tick50.Get(), *t75 = tick75.Get();
  if (t25 && t50 && t75) {
    const bool wide = B >= MIN_SIZE_FOR_QUARTER_TICKS;
    t25->node()->SetActive(wide);
    t75->node()->SetActive(wide);
    // Half of each tick's width is added outwards: with 828 inside and ticks 10 wide, they go to
    // -212 and 212.
    t25->anchoredPosition.x = -(t25->size().x / 2) - inner / 4;
    t75->anchoredPosition.x = inner / 4 + t75->size().x / 2;
  }
  if (engine::Label* label = optionalProgressLabel.Get())
    ExtensionMethods::Setup(
        label, TweenHelper::FormatCounterValue(currentValue) + "/" + TweenHelper::FormatCounterValue(maxValue));
}

// Call it after Setup, which switches the outer two ticks on again when the bar is wide.
void PageElementProgressBar::DisableTicks() {
  engine::RectTransform *t25 = tick25.Get(), *t50 = tick50.Get(), *t75 = tick75.Get();
  if (!t25 || !t50 || !t75) return;
  t25->node()->SetActive(false);
  t50->node()->SetActive(false);
  t75->node()->SetActive(false);
}

}  // namespace Skarnvald
