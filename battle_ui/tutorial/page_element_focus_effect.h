#pragma once
// The focus highlight the tutorial puts on a widget or a point of the battlefield: a
// pulsing ring prompt, a glow ring, or a one-shot burst. Pooled. With a follow target it
// sits, every frame, over the target's position as the given camera projects it.
#include <functional>
#include <vector>

#include "app/pages/poolable_ui_object.h"
#include "engine/core/object.h"
#include "engine/core/tween.h"

namespace engine {
class Camera;
class CanvasGroup;
class Image;
class Node;
}  // namespace engine

namespace Skarnvald {

class ButtonClickBehaviour;

class PageElement_FocusEffect : public engine::Cloneable<PageElement_FocusEffect, PoolableUIObject> {
 public:
  enum class EffectType { INTERACTION_PROMPT = 0, GLOW_RING = 1, SPAWN_EXPLOSION = 2 };

  std::function<void()> OnClick;
  engine::Weak<engine::Image> innerCircle, outerRing;
  engine::Weak<engine::CanvasGroup> canvasGroup, promptEffectCanvas, spawnCanvasGroup;
  engine::Weak<engine::Node> glowEffect, spawnEffectLine1, spawnEffectLine2, centralGlow;
  std::vector<engine::TweenId> tweenList;
  engine::Weak<ButtonClickBehaviour> buttonClick;  // catches the tap that raises OnClick

  void ActivateEffect(EffectType type, bool toggle);
  void ActivateFocusEffect(bool toggle);
  void UnitGlowEffect(bool toggle);
  void ActivateSpawnEffect();
  void TweenStop();
  // Whether a tap reaches the effect: the button and the group's interactable and raycast flags.
  void ToggleInteractable(bool toggle);

  // Places the effect over `target` as `camera` sees it (until cleared with nulls).
  void FollowTarget(engine::Node* target, engine::Camera* camera);
  // The canvas point (canvas units, origin bottom left) of a world point.
  static engine::Vector2 CanvasPointOf(engine::Vector3 world, const engine::Camera& camera, engine::Vector2 canvasSize);

  static void RegisterComponentType();

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  void Pulse();
  void Keep(const engine::Tween& t) { tweenList.push_back(t.id()); }
  engine::Weak<engine::Node> target_;
  engine::Weak<engine::Camera> camera_;
};

}  // namespace Skarnvald
