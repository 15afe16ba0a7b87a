#pragma once
// The achievements page (page state ACHIEVEMENTS): the overview and one tab each for the
// match, army, profile and hidden achievements. It loads the player's achievements each
// time it is prepared. With the page option "bool" true it prepares in featuring mode for
// the achievement under "ach": the overview's showcase slots become buttons, and the one
// chosen is saved on the server before the page shows itself anew. Made fresh on every
// show. Main loop only.
#include <optional>
#include <vector>

#include "app/pages/game_page.h"
#include "engine/core/object.h"
#include "frontend/achievements/achievement_manager.h"
#include "game/model/achievement.h"

namespace Skarnvald {

class AchievementOverview;
class AchievementTab;
class ButtonClickBehaviour;

class Achievements_Page : public engine::Cloneable<Achievements_Page, GamePage> {
 public:
  static constexpr const char* OPTS_ACH_IS_IN_FEATURE_MODE = "bool";
  static constexpr const char* ACHIEVEMENT_HOLDER = "ach";
  static constexpr int TAB_COUNT = 5;

  // Set in the layout. The inactive tab buttons select their tab by sibling index
  // (0 overview, 1 match, 2 army, 3 profile, 4 hidden); activeTabs go by the same index.
  std::vector<engine::Weak<ButtonClickBehaviour>> inActiveTabs, activeTabs;
  engine::Weak<AchievementOverview> achievementOverviewHolder;
  engine::Weak<AchievementTab> matchTabHolder, armyTabHolder, profileTabHolder, hiddenTabHolder;

  // Runtime state.
  bool isInFeaturedMode = false;
  std::optional<Achievement> featuringAchievementHolder;
  std::vector<Achievement> achievementsFromData;
  AchievementManager::FeaturedSlots featuredAchievementsFromData;
  std::vector<Achievement> matchAchievements, armyAchievements, profileAchievements, hiddenAchievements;

  engine::Routine OnBeforeShow() override;
  // Completion of the achievements request.
  void SaveData(const std::optional<std::vector<Achievement>>& list, const AchievementManager::FeaturedSlots& featured);
  // Shows tab 0-4 alone, with its active tab button.
  void ShowTab(int index);

  // Shows this page anew, in featuring mode for `ach` or plainly; no back history.
  static void ShowAchievements(bool featuring, const std::optional<Achievement>& ach);
  static void StartFeaturing(const Achievement& ach) { ShowAchievements(true, ach); }

  static void RegisterComponentType();

 private:
  void WireTabs();
};

}  // namespace Skarnvald
