/*
 * Builds the shared animations from engine tweens. The two group fades run through Fade, which
 * also handles a time of 0 or less; the flash chains its steps through completion callbacks, and
 * the counter drives a label's text from a value tween. Callbacks of the flash and the counter
 * hold weak handles and look the object up again, because it may be gone when they run.
 */
#include "game/helpers/tween_helper.h"

#include <fmt/format.h>

#include "engine/core/node.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"

namespace Skarnvald {

using engine::Ease;
using engine::Tweens;
using engine::Vector3;

engine::TweenId TweenHelper::ButtonInteractTween(engine::Node* object, bool pressDown, float time) {
  if (!object) return 0;
  const float s = pressDown ? 0.8f : 1.0f;
  return Tweens::Scale(object, {s, s, s}, time).SetEase(Ease::OutQuad).id();
}

namespace {

// Alpha to `to` over `time`; a time of 0 or less sets it at once. The completion runs in
// both cases: a caller waiting for it must not wait forever.
void Fade(engine::CanvasGroup* group, float to, float time, Ease ease, std::function<void()> OnComplete) {
  // Here the completion runs before the call returns, so a caller must have its state ready
  // beforehand.
  if (time <= 0) {
    group->SetAlpha(to);
    if (OnComplete) OnComplete();
    return;
  }
  Tweens::Alpha(group, to, time).SetEase(ease).OnComplete([OnComplete = std::move(OnComplete)] {
    // Calling an empty std::function throws, hence the test.
    if (OnComplete) OnComplete();
  });
}

}  // namespace

void TweenHelper::FadeInCanvasGroup(engine::CanvasGroup* group, float time, std::function<void()> OnComplete) {
  // With no group the completion is not run either.
  if (!group) return;
  group->SetAlpha(0);
  Fade(group, 1, time, Ease::InQuad, std::move(OnComplete));
}

void TweenHelper::FadeOutCanvasGroup(engine::CanvasGroup* group, float time, std::function<void()> OnComplete) {
  if (!group) return;
  Fade(group, 0, time, Ease::OutQuad, std::move(OnComplete));
}

void TweenHelper::FlashEffect(engine::CanvasGroup* group, float toScale, float delayBeforeFadeOut) {
  if (!group || !group->node()) return;
  engine::Node* node = group->node();
  // Cancelled before the start values are written, so that a running scale tween does not
  // overwrite them.
  Tweens::CancelAll(node);
  node->SetActive(true);
  node->SetLocalScale(Vector3::zero());
  group->SetAlpha(1);
  engine::Weak<engine::Node> wn = node;
  engine::Weak<engine::CanvasGroup> wg = group;
  Tweens::Scale(node, {toScale, toScale, 1}, 0.2f).SetEase(Ease::InExpo).OnComplete([wn, wg, delayBeforeFadeOut] {
    engine::Node* n = wn.Get();
    // A node hidden during the pop is left as it is; the same test follows the delay.
    if (!n || !n->activeSelf()) return;
    Tweens::DelayedCall(n, delayBeforeFadeOut, [wn, wg] {
      engine::Node* n2 = wn.Get();
      engine::CanvasGroup* g = wg.Get();
      if (!n2 || !g || !n2->activeSelf()) return;
      Tweens::Scale(n2, Vector3::zero(), 0.6f).SetEase(Ease::InQuad);
      // The fade lasts 0.7 s and the shrink 0.6 s, so hiding the node when the fade completes cuts
      // neither short. With no delay the whole flash takes 0.2 + 0.7 = 0.9 s.
      Tweens::Alpha(g, 0, 0.7f).SetEase(Ease::OutQuad).OnComplete([wn] {
        if (engine::Node* n3 = wn.Get()) n3->SetActive(false);
      });
    });
  });
}

void TweenHelper::AnimateCurrencyCounter(engine::Label* label, float fromValue, float toValue, float startDelay,
                                         bool animateScale, std::function<void()> OnComplete) {
  if (!label) return;
  engine::Weak<engine::Label> wl = label;
  Tweens::Value(label, fromValue, toValue, 0.5f)
      .SetDelay(startDelay)
      .SetEase(Ease::OutQuad)
      .OnStart([wl, fromValue, toValue, animateScale] {
        engine::Label* l = wl.Get();
        if (!animateScale || !l || !l->node()) return;
        // Counting from 10 to 25 starts at double size, from 25 to 10 at half; equal values also
        // take the half. Both then bounce back to 1.
        const float s = fromValue < toValue ? 2.0f : 0.5f;
        l->node()->SetLocalScale({s, s, 1});
        Tweens::Scale(l->node(), {1, 1, 1}, 0.2f).SetEase(Ease::OutBounce);
      })
      .OnUpdate([wl](float v) {
        if (engine::Label* l = wl.Get()) l->SetText(FormatCounterValue(v));
      })
      .OnComplete([wl, toValue, OnComplete = std::move(OnComplete)] {
        // Writes the exact target, whatever the last update showed.
        if (engine::Label* l = wl.Get()) l->SetText(FormatCounterValue(toValue));
        if (OnComplete) OnComplete();
      });
}

std::string TweenHelper::FormatCounterValue(float value) {
  if (value == 0) return "0";  // no "-0"
  // 12.5 gives "12.5" and 1500 gives "1500"; from ten million on the format turns to exponents, so
  // 12345678 gives "1.234568e+07".
  std::string s = fmt::format("{:.7g}", value);
  return s;
}

}  // namespace Skarnvald
