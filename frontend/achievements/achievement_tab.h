#pragma once
// One category tab of the achievements page: a tile per achievement of the category,
// gold first, then by progress. Rebuilt on every set-up. Main loop only.
#include <vector>

#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "frontend/achievements/page_element_achievement.h"
#include "game/model/achievement.h"

namespace engine {
class Node;
}  // namespace engine

namespace Skarnvald {

class AchievementTab : public engine::Cloneable<AchievementTab> {
 public:
  using DisplayStyle = PageElement_Achievement::DisplayStyle;

  // Set in the template.
  engine::Weak<engine::Node> layoutHolder;
  engine::TemplateRef achievementTemplate;  // a PageElement_Achievement tile

  std::vector<engine::Weak<PageElement_Achievement>> instantiatedAchievements;
  std::vector<Achievement> achievementSortingList;
  bool isHiddenTab = false;

  void SetupAchievementTab(const std::vector<Achievement>& list, bool isHidden);
  DisplayStyle GetDisplayType(const Achievement& ach) const { return DisplayTypeIn(ach, isHiddenTab); }

  // Tier level ascending, then progress descending; ties keep the list's order.
  static std::vector<Achievement> SortForTab(std::vector<Achievement> list);
  static DisplayStyle DisplayTypeIn(const Achievement& ach, bool hiddenTab);

  static void RegisterComponentType();
};

}  // namespace Skarnvald
