/*
 * Clamps before comparing, so setting 1.5 on a full image changes nothing.
 */
#include "engine/ui/image.h"

#include <algorithm>

namespace engine {

void Image::SetFillAmount(float amount) {
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (amount == fillAmount_) return;
  fillAmount_ = amount;
  MarkNodeChanged();
}

}  // namespace engine
