#pragma once
// Base of the battle page's modules: each one follows the page-wide UI state through the
// page's one static change event, subscribed while the component exists.
#include "battle_ui/ui_state.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace Skarnvald {

class BattleUIModule : public engine::Cloneable<BattleUIModule> {
 public:
  // The page's current state.
  static UIState CurrentUIState();
  // Reaction to a state change; the base does nothing.
  virtual void OnUIStateChanged(UIState state) { (void)state; }

 protected:
  // Subclasses that override these call the base first.
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Subscription stateSubscription_;
};

}  // namespace Skarnvald
