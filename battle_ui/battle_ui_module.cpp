/*
 * Forwards page state changes to the module through a weak handle, so a module already destroyed
 * is not called.
 */
#include "battle_ui/battle_ui_module.h"

#include "battle_ui/battle_ui_page.h"

namespace Skarnvald {

UIState BattleUIModule::CurrentUIState() { return BattleUI_Page::CurrentUIState(); }

void BattleUIModule::Awake() {
  engine::Weak<BattleUIModule> self(this);
  stateSubscription_ = BattleUI_Page::OnUIStateChanged().Add([self](UIState state) {
    if (BattleUIModule* m = self.Get()) m->OnUIStateChanged(state);
  });
}

void BattleUIModule::OnDestroy() { stateSubscription_.Reset(); }

}  // namespace Skarnvald
