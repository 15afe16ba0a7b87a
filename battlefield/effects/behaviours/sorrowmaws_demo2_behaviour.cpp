/*
 * Plays one scripted weapon throw from a routine that is launched at the start. The routine swaps
 * two weapon nodes, makes a random projectile a second later and swaps the weapons back, two
 * seconds after it began. The node links are weak, so a node that is gone skips just its own step.
 */
#include "battlefield/effects/behaviours/sorrowmaws_demo2_behaviour.h"

#include "engine/core/node.h"
#include "engine/core/random.h"

namespace Skarnvald {

void SorrowmawsDemo2Behaviour::Start() { StartRoutine(Throw()); }

void SorrowmawsDemo2Behaviour::Hold(bool inHand) {
  if (engine::Node* hand = weaponInHand.Get()) hand->SetActive(inHand);
  if (engine::Node* side = weaponOnSide.Get()) side->SetActive(!inHand);
}

engine::Routine SorrowmawsDemo2Behaviour::Throw() {
  co_await engine::Seconds{0.15};
  Hold(false);
  co_await engine::Seconds{1};
  if (!headProjectiles.empty()) {
    // The pick indexes the vector directly, so the range must exclude its upper bound; the check
    // for an empty list ensures there is something to pick.
    const int pick = engine::Random::Shared().Range(0, static_cast<int>(headProjectiles.size()));
    if (engine::Node* head = headProjectiles[static_cast<std::size_t>(pick)].Instantiate(nullptr)) {
      if (engine::Node* at = fireSpawnPoint.Get()) {
        head->SetPosition(at->position());
        head->SetRotation(at->rotation());
      }
    }
  }
  co_await engine::Seconds{0.85};
  Hold(true);
}

// Only the node links are remapped, so that a copy works on its own nodes; the projectiles refer
// to templates.
void SorrowmawsDemo2Behaviour::OnCloned(const engine::CloneMap& map) {
  fireSpawnPoint = map.Remap(fireSpawnPoint);
  weaponInHand = map.Remap(weaponInHand);
  weaponOnSide = map.Remap(weaponOnSide);
}

void SorrowmawsDemo2Behaviour::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<SorrowmawsDemo2Behaviour>("SorrowmawsDemo2Behaviour")
      .Field("headProjectiles", &SorrowmawsDemo2Behaviour::headProjectiles)
      .Field("fireSpawnPoint", &SorrowmawsDemo2Behaviour::fireSpawnPoint)
      .Field("weaponInHand", &SorrowmawsDemo2Behaviour::weaponInHand)
      .Field("weaponOnSide", &SorrowmawsDemo2Behaviour::weaponOnSide);
}

}  // namespace Skarnvald
