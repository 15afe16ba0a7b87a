#pragma once
// Holds the coin particle systems of the glory-seeker effect; a play shows as many as its
// level. A setting of the effect template; lives with its instance. Main loop only.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class ParticleSystem;
}

namespace Skarnvald {

class Coins : public engine::Cloneable<Coins> {
 public:
  std::vector<engine::Weak<engine::ParticleSystem>> coinsVFXs;

  static void RegisterComponentType();

 protected:
  void OnCloned(const engine::CloneMap& map) override;
};

}  // namespace Skarnvald
