#pragma once
// The synergy icons of one shop or bench slot: pooled PageElement_Synergy widgets under
// the slot's holder, one per class synergy in order, then the faction. Icons go back to
// the UI pool when cleared (the slot clears them when it changes, empties or goes).
// Main loop only.
#include <vector>

#include "engine/core/object.h"
#include "game/model/synergy.h"

namespace engine {
class Node;
}  // namespace engine

namespace Skarnvald {

class PageElement_Synergy;
class Unit;

class SlotSynergyIcons {
 public:
  // Every icon back to the pool, then one per synergy of `unit` under `holder`.
  void Setup(const Unit& unit, engine::Node* holder);
  // Takes one icon of `type` from the pool under `holder`; nothing without a pool.
  void Add(Synergy::SynergyType type, engine::Node* holder);
  void Clear();
  const std::vector<engine::Weak<PageElement_Synergy>>& Icons() const { return icons_; }

 private:
  std::vector<engine::Weak<PageElement_Synergy>> icons_;
};

}  // namespace Skarnvald
