#pragma once
// The synergy icons of one shop or bench slot: pooled PageElement_Synergy widgets under
// the slot's holder, one per class synergy in order, then the faction. The slot's row
// layout is switched on for the frame after a change and off again. Icons go back to the
// UI pool when cleared and when the slot goes. Main loop only.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/model/synergy.h"

namespace engine {
class HorizontalLayoutGroup;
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

  // Lays the row out now and once more at the end of the frame, then switches it off.
  static engine::Routine LayOutOnce(engine::Weak<engine::HorizontalLayoutGroup> row);

 private:
  std::vector<engine::Weak<PageElement_Synergy>> icons_;
};

}  // namespace Skarnvald
