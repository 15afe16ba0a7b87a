#pragma once
// The four running horrors of the petty-vengeance effect. A setting of the effect
// template; lives with its instance. Main loop only.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Animator;
}

namespace Skarnvald {

class PettyParticles : public engine::Cloneable<PettyParticles> {
 public:
  static constexpr const char* RUN_STATE = "RUN";

  engine::Weak<engine::Animator> horror1, horror2, horror3, horror4;

  // Every horror that is there plays its run.
  void PlayHorrorAnimators();

  static void RegisterComponentType();

 protected:
  void OnCloned(const engine::CloneMap& map) override;
};

}  // namespace Skarnvald
