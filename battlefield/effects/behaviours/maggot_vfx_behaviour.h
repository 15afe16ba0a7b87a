#pragma once
// The maggot falls, lands (the animator's "landing" trigger) and bursts into a splat two
// seconds later, every time its instance is shown. A setting of the effect template;
// lives with its instance. Main loop only.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class Animator;
class Node;
}  // namespace engine

namespace Skarnvald {

class MaggotVFXBehaviour : public engine::Cloneable<MaggotVFXBehaviour> {
 public:
  static constexpr const char* LANDING_TRIGGER = "landing";
  static constexpr const char* RESET_TRIGGER = "reset";
  static constexpr float SPLAT_AFTER_LANDING = 2;

  engine::Weak<engine::Animator> animator;
  float timeUntilLanding = 1;
  engine::Weak<engine::Node> maggotVisual;
  engine::Weak<engine::Node> splatEffect;

  // The maggot again, no splat.
  void ResetMe();

  static void RegisterComponentType();

 protected:
  void OnEnable() override;
  void OnCloned(const engine::CloneMap& map) override;

 private:
  engine::Routine Fall();
};

}  // namespace Skarnvald
