#pragma once
// The overview tab of the achievements page: the three featured showcase slots, the two
// latest unlocked achievements, a progress bar per category and in total, and the total
// achievement score. In featuring mode the three slots turn into buttons that save the
// page's featured achievement into the chosen slot. Main loop only.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/model/achievement.h"

namespace engine {
class Image;
class Label;
class Node;
class RectTransform;
}  // namespace engine

namespace Skarnvald {

class Achievements_Page;
class ButtonClickBehaviour;
class PageElement_Achievement;
class TotalAchievementRankObject;

class AchievementOverview : public engine::Cloneable<AchievementOverview> {
 public:
  using FeaturedSlots = std::array<std::optional<Achievement>, 3>;

  // Set in the template.
  engine::Weak<PageElement_Achievement> showcaseAchievement1, showcaseAchievement2, showcaseAchievement3;
  engine::Weak<ButtonClickBehaviour> showCaseAchievementHolder1, showCaseAchievementHolder2, showCaseAchievementHolder3;
  engine::Weak<engine::Node> emptyAchievement1Holder, emptyAchievement2Holder, emptyAchievement3Holder;
  engine::Weak<PageElement_Achievement> latestAchievement1, latestAchievement2;
  engine::Weak<TotalAchievementRankObject> totalAchievementRank;
  engine::Weak<engine::Image> progressBarTotal, progressBarMatch, progressBarArmy, progressBarProfile,
      progressBarHidden;
  engine::Weak<engine::RectTransform> progressBarTotalRect, progressBarMatchRect, progressBarArmyRect,
      progressBarProfileRect, progressBarHiddenRect;
  engine::Weak<engine::Node> progressBarTotalFlare, progressBarMatchFlare, progressBarArmyFlare,
      progressBarProfileFlare, progressBarHiddenFlare;
  engine::Weak<engine::Label> totalProgressLabel, labelMatch, labelArmy, labelProfile, labelHidden;

  // Runtime state.
  std::vector<Achievement> achievementHolder;  // the unlocked ones
  engine::Weak<Achievements_Page> mainPageHolder;
  int totalAchievementsCompleted = 0;
  int totalMatchAchievements = 0, totalMatchAchievementsCompleted = 0;
  int totalArmyAchievements = 0, totalArmyAchievementsCompleted = 0;
  int totalProfileAchievements = 0, totalProfileAchievementsCompleted = 0;
  int totalHiddenAchievements = 0, totalHiddenAchievementsCompleted = 0;

  void Setup(const std::vector<Achievement>& achievements, const FeaturedSlots& featuredAchievements,
             bool isInFeaturedMode, Achievements_Page* mainPage, int totalAchievementScoreData);
  void ActivateFeaturedAchievementMode();
  void DeActivateFeaturedAchievementMode();
  // Saves the page's featured achievement into slot 1, 2 or 3 and leaves featuring mode.
  void FeatureIntoSlot(int slot);

  // The unlocked achievements, latest first; ties keep the list's order.
  static std::vector<Achievement> LatestFirst(std::vector<Achievement> unlocked);
  // Local x of a bar's flare: the end of the fill on a bar centred on its node.
  static float FlareX(float width, float fill);

  static void RegisterComponentType();

 private:
  struct Bar {
    engine::Image* fill;
    engine::RectTransform* rect;
    engine::Node* flare;
    engine::Label* label;
  };
  void ShowBar(const Bar& bar, int completed, int count, const char* separator, bool flareAlways);
};

}  // namespace Skarnvald
