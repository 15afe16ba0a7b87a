#pragma once
// A showcase throw of the bounty hunter, once when it starts: the weapon goes to the side,
// a random head flies off from the spawn point, the weapon comes back to the hand.
// A setting of a template; lives with its object. Main loop only.
#include <vector>

#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class Node;
}

namespace Skarnvald {

class SorrowmawsDemo2Behaviour : public engine::Cloneable<SorrowmawsDemo2Behaviour> {
 public:
  std::vector<engine::TemplateRef> headProjectiles;
  engine::Weak<engine::Node> fireSpawnPoint;
  engine::Weak<engine::Node> weaponInHand;
  engine::Weak<engine::Node> weaponOnSide;

  static void RegisterComponentType();

 protected:
  void Start() override;
  void OnCloned(const engine::CloneMap& map) override;

 private:
  engine::Routine Throw();
  void Hold(bool inHand);
};

}  // namespace Skarnvald
