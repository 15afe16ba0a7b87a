#pragma once
// The presentation component on the root of every captain model. It starts inactive;
// the catalogue sets Data (a copy of the captain record) and activates the model once it
// is loaded. Main loop only.
#include <memory>

#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "game/model/captain.h"

namespace engine {
class Animator;
}

namespace Skarnvald {

class CaptainController : public engine::Cloneable<CaptainController> {
 public:
  enum class AnimationState { NONE = 0, IDLE = 1, VICTORY = 2, DEFEAT = 3, FLEXING = 4, TAUNT = 5 };

  std::shared_ptr<Captain> Data;
  // Setting of the model template (found on the model's root when unset).
  engine::Animator* animator = nullptr;

  void PlayAnimation(AnimationState state);
  void ReleaseAddresseableAsset();

  static void RegisterComponentType();

 protected:
  void Awake() override;
  void OnCloned(const engine::CloneMap& map) override;
};

}  // namespace Skarnvald
