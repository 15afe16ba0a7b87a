#pragma once
// Holds the frog that the boon-of-mutation effect shows in place of the unit's model.
// A setting of the effect template; lives with its instance. Main loop only.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Animator;
class Node;
}  // namespace engine

namespace Skarnvald {

class FrogMutation : public engine::Cloneable<FrogMutation> {
 public:
  engine::Weak<engine::Node> frogObj;
  engine::Weak<engine::Animator> frogAnimator;

  static void RegisterComponentType();

 protected:
  void OnCloned(const engine::CloneMap& map) override;
};

}  // namespace Skarnvald
