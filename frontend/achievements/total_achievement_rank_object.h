#pragma once
// The achievement score badge: the player's total achievement score, and a count-up of
// gained points with a swell of the badge (the rewards dialog). Main loop only.
#include <string>

#include "app/widgets/i_achievement_score_badge.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace Skarnvald {

class TotalAchievementRankObject : public engine::Cloneable<TotalAchievementRankObject>, public IAchievementScoreBadge {
 public:
  static constexpr float COUNT_UP_DELAY = 0.15f;
  static constexpr float SECONDS_PER_POINT = 0.15f;
  static constexpr float SWELL_SCALE = 1.5f;
  static constexpr float SHRINK_SECONDS = 0.3f;

  // Set in the template.
  engine::Weak<engine::Label> rankLabel;
  engine::Weak<engine::Image> backgroundImage, frameImage;

  void Setup(int rank) override;
  // Counts the label from currentRank up by gainedRanks after a short delay, one point
  // per 0.15 s, while the badge swells and then shrinks back. doFireWorks has no effect.
  void CountUpEvent(int currentRank, int gainedRanks, bool doFireWorks) override;

  // A whole number with group separators: 12345 -> "12,345".
  static std::string FormatN0(long long value);

  static void RegisterComponentType();
};

}  // namespace Skarnvald
