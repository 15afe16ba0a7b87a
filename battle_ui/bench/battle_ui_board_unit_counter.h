#pragma once
// The army-size counter: units on the board, a slash, units allowed (as in 3/5). It
// stands over the near edge of the board as a label of the battle page, and the page
// hands it to the battlefield, which holds it through IBoardUnitCounter. Shown during
// buy rounds only, and never while the placement input has set the end-game block.
// Main loop only.
#include "battlefield/i_board_unit_counter.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/tween.h"

namespace engine {
class Label;
}

namespace Skarnvald {

class BattleUI_BoardUnitCounter : public engine::Cloneable<BattleUI_BoardUnitCounter>, public IBoardUnitCounter {
 public:
  engine::Weak<engine::Label> unitcounterLabel;  // setting of the template
  bool endGameDisable = false;

  void ToggleShow(bool toggle);
  // --- IBoardUnitCounter
  void UpdateLabel(int currentUnitsOnBoard, int maxBoardUnits) override;
  void GainEffect() override;
  void SetEndGameDisable(bool disable) override { endGameDisable = disable; }

  static void RegisterComponentType();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::TweenId pulseTween_ = 0;
};

}  // namespace Skarnvald
