/*
 * Draws one of three effects over the page, chosen by type: a pulsing prompt, a ring that grows
 * and shrinks, or a burst that ends by itself. Each shows the shared canvas group and passes its
 * tweens to Keep, so that TweenStop can cancel them together. FollowTarget ties the element to a
 * world object, and LateUpdate then moves it to that object's place on the canvas. Taps reach the
 * owner through OnClick.
 */
#include "battle_ui/tutorial/page_element_focus_effect.h"

#include "app/widgets/button_click_behaviour.h"
#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/media/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/rect_transform.h"

namespace Skarnvald {

namespace {
void SetAlpha(const engine::Weak<engine::CanvasGroup>& g, float a) {
  if (engine::CanvasGroup* c = g.Get()) c->SetAlpha(a);
}
void Show(const engine::Weak<engine::Node>& n, bool on) {
  if (engine::Node* node = n.Get()) node->SetActive(on);
}
}  // namespace

// The burst has no off state: it fades out by itself, so switching it off does nothing.
void PageElement_FocusEffect::ActivateEffect(EffectType type, bool toggle) {
  switch (type) {
    case EffectType::INTERACTION_PROMPT: ActivateFocusEffect(toggle); break;
    case EffectType::GLOW_RING: UnitGlowEffect(toggle); break;
    case EffectType::SPAWN_EXPLOSION:
      if (toggle) ActivateSpawnEffect();
      break;
  }
}

// One pulse: the circle shrinks to 0.8 and the ring grows to 1.3 between 0.3 and 0.8 s, while the
// group fades in by 0.5 s and out by 1.0 s. Scales and alpha go back to their start values first,
// so that repeats look alike. With a repeat every 1.5 s, half a second of rest remains.
void PageElement_FocusEffect::Pulse() {
  using engine::Tweens;
  if (engine::Image* inner = innerCircle.Get()) {
    inner->node()->SetLocalScale({1, 1, 1});
    Keep(Tweens::Scale(inner->node(), {0.8f, 0.8f, 0.8f}, 0.5f).SetDelay(0.3f).SetEase(engine::Ease::OutQuad));
  }
  if (engine::Image* outer = outerRing.Get()) {
    outer->node()->SetLocalScale({1, 1, 1});
    Keep(Tweens::Scale(outer->node(), {1.3f, 1.3f, 1.3f}, 0.5f).SetDelay(0.3f).SetEase(engine::Ease::OutQuad));
  }
  if (engine::CanvasGroup* pulse = promptEffectCanvas.Get()) {
    pulse->SetAlpha(0);
    engine::Weak<engine::CanvasGroup> weak(pulse);
    Keep(Tweens::Alpha(pulse, 1, 0.5f).OnComplete([this, weak] {
      if (engine::CanvasGroup* p = weak.Get()) Keep(engine::Tweens::Alpha(p, 0, 0.5f));
    }));
  }
}

void PageElement_FocusEffect::ActivateFocusEffect(bool toggle) {
  if (toggle) {
    SetAlpha(canvasGroup, 1);
    node()->SetActive(true);
    Show(glowEffect, false);
    Pulse();
    // The prompt repeats every 1.5 s while the effect lives.
    Keep(engine::Tweens::DelayedCall(this, 1.5f, [this] { Pulse(); }).SetLoops(-1));
    return;
  }
  // Stopped before the resets: a tween still running would write over them, and the repeating call
  // would start another pulse.
  TweenStop();
  if (engine::Image* inner = innerCircle.Get()) inner->node()->SetLocalScale({1, 1, 1});
  if (engine::Image* outer = outerRing.Get()) outer->node()->SetLocalScale({1, 1, 1});
  SetAlpha(promptEffectCanvas, 0);
  SetAlpha(canvasGroup, 0);
  node()->SetActive(false);
}

void PageElement_FocusEffect::UnitGlowEffect(bool toggle) {
  engine::Node* glow = glowEffect.Get();
  if (toggle) {
    SetAlpha(canvasGroup, 1);
    if (!glow) return;
    glow->SetActive(true);
    glow->SetLocalScale({0, 0, 0});
    Keep(engine::Tweens::Scale(glow, {1, 1, 1}, 0.5f).SetEase(engine::Ease::InOutBack));
    return;
  }
  if (!glow) return;
  // The shrink ends 0.2 s later, when the effect may be gone, so the callback holds a weak
  // reference. Hiding waits for that end, or the ring would vanish without shrinking.
  engine::Weak<PageElement_FocusEffect> self(this);
  Keep(engine::Tweens::Scale(glow, {0, 0, 0}, 0.2f).SetEase(engine::Ease::InCirc).OnComplete([self] {
    engine::IfAlive(self, [](PageElement_FocusEffect& e) {
      Show(e.glowEffect, false);
      SetAlpha(e.canvasGroup, 0);
      e.TweenStop();
    });
  }));
}

// Lines and glow finish at 0.6 s; the fade runs from 0.5 to 0.8 s, and its end puts the lines back
// to an x scale of 0, restores the glow and deactivates the burst. The next burst depends on this,
// as its scale tweens set no start value of their own.
void PageElement_FocusEffect::ActivateSpawnEffect() {
  SetAlpha(canvasGroup, 1);
  SetAlpha(spawnCanvasGroup, 1);
  if (engine::CanvasGroup* burst = spawnCanvasGroup.Get()) burst->node()->SetActive(true);
  for (engine::Node* line : {spawnEffectLine1.Get(), spawnEffectLine2.Get()})
    if (line) Keep(engine::Tweens::Scale(line, {10, line->localScale().y, 1}, 0.6f).SetEase(engine::Ease::InQuint));
  if (engine::Node* glow = centralGlow.Get())
    Keep(engine::Tweens::Scale(glow, {0, 0, 0}, 0.6f).SetEase(engine::Ease::OutCubic));
  engine::Weak<PageElement_FocusEffect> self(this);
  if (engine::CanvasGroup* burst = spawnCanvasGroup.Get())
    Keep(engine::Tweens::Alpha(burst, 0, 0.3f).SetDelay(0.5f).OnComplete([self] {
      engine::IfAlive(self, [](PageElement_FocusEffect& e) {
        for (engine::Node* line : {e.spawnEffectLine1.Get(), e.spawnEffectLine2.Get()})
          if (line) line->SetLocalScale({0, line->localScale().y, 1});
        if (engine::Node* glow = e.centralGlow.Get()) glow->SetLocalScale({1, 1, 0});
        if (engine::CanvasGroup* b = e.spawnCanvasGroup.Get()) b->node()->SetActive(false);
        SetAlpha(e.canvasGroup, 0);
        e.TweenStop();
      });
    }));
}

// OnClick is read at each tap, so the owner may set or change it after Awake. The button's handler
// holds a weak reference and does nothing once the effect is gone.
void PageElement_FocusEffect::Awake() {
  ButtonClickBehaviour* button = buttonClick.Get();
  if (!button) return;
  engine::Weak<PageElement_FocusEffect> self(this);
  button->OnButtonClick = [self] {
    PageElement_FocusEffect* e = self.Get();
    if (!e || !e->OnClick) return;
    auto click = e->OnClick;  // the handler may replace itself
    click();
  };
}

void PageElement_FocusEffect::ToggleInteractable(bool toggle) {
  if (ButtonClickBehaviour* button = buttonClick.Get()) button->isInteractable(toggle);
  if (engine::CanvasGroup* group = canvasGroup.Get()) {
    group->SetInteractable(toggle);
    group->SetBlocksRaycasts(toggle);
  }
}

void PageElement_FocusEffect::TweenStop() {
  // The list keeps its ids: cancelling a finished tween does nothing.
  for (engine::TweenId id : tweenList) engine::Tweens::Cancel(id);
}

void PageElement_FocusEffect::FollowTarget(engine::Node* target, engine::Camera* camera) {
  target_ = target;
  camera_ = camera;
  // Places the effect at once instead of waiting for the next frame's update.
  LateUpdate();
}

// Scales camera pixels to canvas units: with a 1920x1080 camera and a 1280x720 canvas, the pixel
// (960, 270) becomes (640, 180). The lower bound of 1 avoids dividing by zero when the camera has
// no size.
engine::Vector2 PageElement_FocusEffect::CanvasPointOf(engine::Vector3 world, const engine::Camera& camera,
                                                       engine::Vector2 canvasSize) {
  const engine::Vector3 screen = camera.WorldToScreenPoint(world);
  const float w = float(std::max(1, camera.pixelWidth())), h = float(std::max(1, camera.pixelHeight()));
  return {screen.x / w * canvasSize.x, screen.y / h * canvasSize.y};
}

// Corrects the position by the distance from the rect's present centre to the wanted point, so
// anchors and pivot need no handling. The distance is divided by the parent's scale: 40 units off
// under a scale of 2 adds 20. A zero scale leaves it undivided. Without a target or camera the
// effect stays where it is.
void PageElement_FocusEffect::LateUpdate() {
  engine::Node* target = target_.Get();
  engine::Camera* camera = camera_.Get();
  auto* rect = node()->GetComponent<engine::RectTransform>();
  engine::Node* parent = node()->parent();
  if (!target || !camera || !rect || !parent) return;
  auto* canvas = node()->GetComponentInParent<engine::Canvas>();
  if (!canvas) return;
  const engine::Vector2 want = CanvasPointOf(target->position(), *camera, canvas->size);
  const engine::Vector2 now = engine::PointerRouter::ScreenRect(*node()).center();
  const engine::Vector2 scale = engine::PointerRouter::Place(*parent).scale;
  const engine::Vector2 delta = want - now;
  rect->anchoredPosition += {scale.x != 0 ? delta.x / scale.x : delta.x, scale.y != 0 ? delta.y / scale.y : delta.y};
}

void PageElement_FocusEffect::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<PageElement_FocusEffect>("PageElement_FocusEffect")
      .Field("innerCircle", &PageElement_FocusEffect::innerCircle)
      .Field("outerRing", &PageElement_FocusEffect::outerRing)
      .Field("canvasGroup", &PageElement_FocusEffect::canvasGroup)
      .Field("promptEffectCanvas", &PageElement_FocusEffect::promptEffectCanvas)
      .Field("spawnCanvasGroup", &PageElement_FocusEffect::spawnCanvasGroup)
      .Field("glowEffect", &PageElement_FocusEffect::glowEffect)
      .Field("spawnEffectLine1", &PageElement_FocusEffect::spawnEffectLine1)
      .Field("spawnEffectLine2", &PageElement_FocusEffect::spawnEffectLine2)
      .Field("centralGlow", &PageElement_FocusEffect::centralGlow)
      .Field("buttonClick", &PageElement_FocusEffect::buttonClick);
  engine::ComponentRegistry::Instance().Extend<PageElement_FocusEffect>("PageElement_FocusEffect", "PoolableUIObject");
}

}  // namespace Skarnvald
