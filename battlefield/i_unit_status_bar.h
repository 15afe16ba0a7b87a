#pragma once
// What a board unit asks of its status bar (the battle interface draws the bars and
// implements this). A bar is lent to a board unit through BoardUnit's class-wide
// request and release events and stays owned by whoever lent it. Main loop only.
namespace Skarnvald {

class BoardUnit;

class IUnitStatusBar {
 public:
  enum class VisualStyle { NONE = 0, CLEAR = 1, IDLE = 2, FIGHTING = 3, DEAD = 4 };

  virtual ~IUnitStatusBar() = default;
  // Level, values and style taken from the unit, as when the bar was first lent.
  virtual void SetInitialStyle(BoardUnit* unit) = 0;
  virtual void SetVisualStyle(VisualStyle style) = 0;
  virtual void SetDataForNewRound() = 0;
  virtual void UpdateHealth(int current, int max, bool animate) = 0;
  virtual void UpdateArmor(int current, int max) = 0;
  virtual void UpdateMana(int current, int max) = 0;
  virtual void UpdateLevel(int level) = 0;
};

}  // namespace Skarnvald
