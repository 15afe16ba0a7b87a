#pragma once
// What the rewards dialog and the loading screen ask of the achievement score badge: count
// its number up from `currentRank` by `gainedRanks`, or just show a score. The badge
// component of the template implements it.
namespace Skarnvald {

class IAchievementScoreBadge {
 public:
  virtual ~IAchievementScoreBadge() = default;
  virtual void CountUpEvent(int currentRank, int gainedRanks, bool doFireWorks) = 0;
  virtual void Setup(int rank) { (void)rank; }
};

}  // namespace Skarnvald
