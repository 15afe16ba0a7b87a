#pragma once
// What the rewards dialog and the loading screen ask of an achievement tile: show this
// achievement as its icon alone, not offered for the showcase. The tile component of the
// template implements it; the dialog finds it on the tile's node.
#include "game/model/achievement.h"

namespace Skarnvald {

class IAchievementTile {
 public:
  virtual ~IAchievementTile() = default;
  virtual void ShowAchievementIcon(const Achievement& achievement) = 0;
};

}  // namespace Skarnvald
