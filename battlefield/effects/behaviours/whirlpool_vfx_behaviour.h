#pragma once
// The whirlpool opens over 180 frames to 0.7 of its size, turns for a while, and closes
// over 180 frames, every time its instance is shown. A setting of the effect template;
// lives with its instance. Main loop only.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class Node;
}

namespace Skarnvald {

class WhirlpoolVFXBehaviour : public engine::Cloneable<WhirlpoolVFXBehaviour> {
 public:
  static constexpr int STEPS = 180;
  static constexpr float OPEN_SCALE = 0.7f;

  float timeUntilFadingAway = 4;
  engine::Weak<engine::Node> whirlpoolModel;

  static void RegisterComponentType();

 protected:
  void OnEnable() override;
  void OnCloned(const engine::CloneMap& map) override;

 private:
  engine::Routine Open();
  void Apply(float scale);
};

}  // namespace Skarnvald
