#pragma once
// Shared tween recipes: the press scale of a button, group fades, a pop-and-vanish flash
// and a number counter on a label.
#include <functional>
#include <string>

#include "engine/core/tween.h"

namespace engine {
class CanvasGroup;
class Label;
class Node;
}  // namespace engine

namespace Skarnvald {

class TweenHelper {
 public:
  // Scales to 0.8 when pressed, back to 1 when released, with quadratic ease-out; the
  // tween's id, or 0 (nothing started) for an absent object.
  static engine::TweenId ButtonInteractTween(engine::Node* object, bool pressDown, float time = 0.1f);

  // Alpha from 0 to 1 with quadratic ease-in; a time of 0 or less sets 1 at once.
  static void FadeInCanvasGroup(engine::CanvasGroup* group, float time, std::function<void()> OnComplete = nullptr);
  // Alpha from its present value to 0 with quadratic ease-out; 0 or less sets 0 at once.
  static void FadeOutCanvasGroup(engine::CanvasGroup* group, float time, std::function<void()> OnComplete = nullptr);

  // Pops the group's node up to `toScale`, waits, then shrinks and fades it out and makes
  // it inactive. Stops early when the node was made inactive meanwhile.
  static void FlashEffect(engine::CanvasGroup* group, float toScale, float delayBeforeFadeOut = 0);

  // Counts the label from one value to the other over 0.5 s after `startDelay`.
  static void AnimateCurrencyCounter(engine::Label* label, float fromValue, float toValue, float startDelay,
                                     bool animateScale, std::function<void()> OnComplete);

  // The counter's number text: the general format (up to 7 significant digits, fraction
  // digits only while between whole numbers).
  static std::string FormatCounterValue(float value);
};

}  // namespace Skarnvald
