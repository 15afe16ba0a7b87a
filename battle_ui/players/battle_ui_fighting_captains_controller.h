#pragma once
// The two captain panels of the fight in focus, one per side: the south team's player on
// the left, the other on the right. Filled by the players panel during a fight, hidden at
// its end. Main loop only.
#include <memory>

#include "battle_ui/battle_ui_module.h"
#include "engine/core/object.h"

namespace Skarnvald {

class BattlePlayer;
class BattleUI_FightingCaptainsStats;

class BattleUI_FightingCaptainsController
    : public engine::Cloneable<BattleUI_FightingCaptainsController, BattleUIModule> {
 public:
  engine::Weak<BattleUI_FightingCaptainsStats> leftCaptainElement, rightCaptainElement;

  void Setup(const std::shared_ptr<BattlePlayer>& playerInfo);
  void ClearData();

  static void RegisterComponentType();
};

}  // namespace Skarnvald
