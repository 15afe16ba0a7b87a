#pragma once
// The lava pile rises out of the ground over 180 frames, holds, and sinks back over 180
// frames, fading in and out with it, every time its instance is shown. A setting of the
// effect template; lives with its instance. Main loop only.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class MeshRenderer;
}

namespace Skarnvald {

class LavaPileVFXBehaviour : public engine::Cloneable<LavaPileVFXBehaviour> {
 public:
  static constexpr int STEPS = 180;

  float timeUntilFadingAway = 2;
  std::string materialOpacityPropertyName = "_Opacity";
  engine::Weak<engine::MeshRenderer> meshRenderer;

  static void RegisterComponentType();

 protected:
  void OnEnable() override;
  void OnCloned(const engine::CloneMap& map) override;

 private:
  engine::Routine Rise();
  void Apply(float amount);
};

}  // namespace Skarnvald
