#pragma once
// The army-size counter over the board (units on the board / units allowed). The battle
// interface draws it and implements this; the battlefield only holds it for the Parts
// that reach it through the battlefield. Main loop only.
namespace Skarnvald {

class IBoardUnitCounter {
 public:
  virtual ~IBoardUnitCounter() = default;
  virtual void UpdateLabel(int unitsOnBoard, int maxBoardUnits) = 0;
  virtual void GainEffect() = 0;
  virtual void SetEndGameDisable(bool disable) = 0;
};

}  // namespace Skarnvald
