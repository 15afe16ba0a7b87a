// The UI's tweens: canvas-group alpha, graphic colour and anchored position. They live with the UI types
// so the runtime core does not depend on the UI.
#include "engine/core/object_tween.h"
#include "engine/core/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Tween Tweens::Alpha(CanvasGroup* group, float to, float time) {
  return ObjectTween(
      group, time, [](CanvasGroup& g) { return g.alpha(); }, [](CanvasGroup& g, float a) { g.SetAlpha(a); },
      [to](float from, float e) { return from + (to - from) * e; }, [](float a, float) { return a; });
}

Tween Tweens::ColorTo(Graphic* graphic, Color to, float time) {
  return ObjectTween(
      graphic, time, [](Graphic& g) { return g.color(); }, [](Graphic& g, Color c) { g.SetColor(c); },
      [to](Color from, float e) { return Color::LerpUnclamped(from, to, e); }, kReportEase);
}

Tween Tweens::AnchorPos(RectTransform* rect, Vector2 to, float time) {
  return ObjectTween(
      rect, time, [](RectTransform& r) { return r.anchoredPosition; },
      [](RectTransform& r, Vector2 p) { r.anchoredPosition = p; },
      [to](Vector2 from, float e) { return from + (to - from) * e; }, kReportEase);
}

}  // namespace engine
