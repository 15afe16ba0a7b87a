/*
 * Turns a list of weakly held images each frame by frame time, speed, a direction sign and
 * speedModifier. In stop-and-go style Start sets off a chain of tweens that writes speedModifier,
 * each leg scheduling its reverse, while Update just reads it.
 */
#include "app/widgets/ui_rotate.h"

#include "engine/core/node.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"

namespace Skarnvald {

void UIRotate::OnCloned(const engine::CloneMap& map) {
  // Without the remap a clone would go on turning the original's images.
  for (auto& w : imagesToRotate) w = map.Remap(w);
}

void UIRotate::Start() {
  // The style is read here, so set it before Start runs.
  if (rotationStyle == RotationStyle::STOP_AND_GO) ChangeSpeed(0, 1);
}

void UIRotate::Update() {
  rotationDirectionModifier = rotationDirection == RotationDirection::COUNTER_CLOCKWISE ? 1 : -1;
  const float amount = engine::Time::deltaTime() * rotationSpeed * speedModifier * rotationDirectionModifier;
  for (const auto& w : imagesToRotate)
    if (engine::Image* img = w.Get())
      if (engine::Node* n = img->node()) n->Rotate(rotationAxis * amount);
}

void UIRotate::ChangeSpeed(float from, float to) {
  // The callbacks may outlive the component, so they hold it weakly and do nothing once it is
  // gone.
  engine::Weak<UIRotate> self(this);
  engine::Tweens::Value(this, from, to, 0.15f)
      .SetEase(engine::Ease::InOutElastic)
      .OnUpdate([self](float v) { engine::IfAlive(self, [v](UIRotate& r) { r.speedModifier = v; }); })
      .OnComplete([self, from, to] {
        engine::IfAlive(self, [from, to](UIRotate& r) {
          engine::Weak<UIRotate> again(&r);
          engine::Tweens::DelayedCall(&r, r.stopAndGoTime, [again, from, to] {
            engine::IfAlive(again, [from, to](UIRotate& x) { x.ChangeSpeed(to, from); });
          });
        });
      });
}

}  // namespace Skarnvald
