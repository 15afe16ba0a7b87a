/*
 * Routes a fighting player to one of two captain panels by team and hides both when the fight is
 * over. It keeps no player data itself; the panels hold what is shown.
 */
#include "battle_ui/players/battle_ui_fighting_captains_controller.h"

#include "battle_ui/players/battle_ui_fighting_captains_stats.h"
#include "engine/content/component_registry.h"
#include "game/model/battle_player.h"

namespace Skarnvald {

// Called once per fighter, in either order, since the team alone picks the panel. A null player or
// an unset panel is passed over.
void BattleUI_FightingCaptainsController::Setup(const std::shared_ptr<BattlePlayer>& playerInfo) {
  if (!playerInfo) return;
  auto& side = playerInfo->IsSouthTeam ? leftCaptainElement : rightCaptainElement;
  if (BattleUI_FightingCaptainsStats* panel = side.Get()) panel->UpdatePlayerInfo(playerInfo);
}

// Only hides the panels; their old texts stay until the next Setup writes over them.
void BattleUI_FightingCaptainsController::ClearData() {
  for (auto* panel : {leftCaptainElement.Get(), rightCaptainElement.Get()})
    if (panel) panel->ToggleVisibility(false);
}

void BattleUI_FightingCaptainsController::RegisterComponentType() {
  using C = BattleUI_FightingCaptainsController;
  engine::ComponentRegistry::Instance()
      .Register<C>("BattleUI_FightingCaptainsController")
      .Field("leftCaptainElement", &C::leftCaptainElement)
      .Field("rightCaptainElement", &C::rightCaptainElement);
}

}  // namespace Skarnvald
