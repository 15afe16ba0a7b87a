#pragma once
// The battle log: during a fight a damage meter of the player's own units, one row per
// unit (battle id) that dealt damage this round, ordered by total damage, highest first,
// with the bars of every row scaled against the top row. The page forwards the damage
// records the board units raise through the engine, shows the log at the first fight,
// clears it at each buy-round end and on a sandbox reset.
//
// Clearing destroys every row and empties the list in the same call, so a record that
// arrives right after a clear starts a fresh row and never meets a destroyed one. Hidden
// when created. Main loop only.
#include <vector>

#include "app/configs/unit_picture_config.h"
#include "battle_ui/battle_ui_module.h"
#include "engine/content/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/tween.h"
#include "game/model/battle_log_data.h"

namespace engine {
class Node;
}

namespace Skarnvald {

class BattleLogObject;
class BattleUI_Page;

class BattleUI_BattleLog : public engine::Cloneable<BattleUI_BattleLog, BattleUIModule> {
 public:
  using Data = BattleLogData;

  engine::Weak<engine::Node> listHolder;
  engine::TemplateRef logObjectTemplate;
  std::vector<engine::Weak<BattleLogObject>> instantiatedLogObjects;  // kept sorted
  engine::TweenId clearListTweenID = 0;
  // Unit icons; rows get none while empty.
  UnitPictureConfig Pictures;

  void Setup(BattleUI_Page* refPage);
  void UpdateData(const Data& data);
  void Clear();
  void Toggle();

  // The live rows, in list order.
  std::vector<BattleLogObject*> Rows() const;

  static void RegisterComponentType();

 protected:
  void Awake() override;

 private:
  void SortAndRescale();
};

}  // namespace Skarnvald
