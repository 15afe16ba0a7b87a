#pragma once
// What the rewards dialog asks of the achievement score badge: count its number up from
// `currentRank` by `gainedRanks`. The badge component of the template implements it.
namespace Skarnvald {

class IAchievementScoreBadge {
 public:
  virtual ~IAchievementScoreBadge() = default;
  virtual void CountUpEvent(int currentRank, int gainedRanks, bool doFireWorks) = 0;
};

}  // namespace Skarnvald
