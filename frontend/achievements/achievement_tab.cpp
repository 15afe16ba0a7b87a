/*
 * Builds one category's tiles from a list of achievements: old tiles are destroyed, the list is
 * sorted, and a tile is made from the template for each entry of known type. The look of a tile
 * depends on the levels reached and on whether this is the hidden tab, so that flag is stored
 * before the first tile is made.
 */
#include "frontend/achievements/achievement_tab.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/node.h"

namespace Skarnvald {

// Levels left decide first and progress only breaks ties, so a completed entry (0 left) comes
// before one with 1 left at 90 percent.
std::vector<Achievement> AchievementTab::SortForTab(std::vector<Achievement> list) {
  std::stable_sort(list.begin(), list.end(), [](const Achievement& a, const Achievement& b) {
    if (a.TierLevel != b.TierLevel) return a.TierLevel < b.TierLevel;
    return a.PercentProgress > b.PercentProgress;
  });
  return list;
}

// The hidden tab is tested before progress, so an unreached achievement there stays concealed even
// when its current value is 5. Once a level is reached, both kinds of tab treat it alike.
AchievementTab::DisplayStyle AchievementTab::DisplayTypeIn(const Achievement& ach, bool hiddenTab) {
  if (ach.ReachedLevel == 0) {
    if (hiddenTab) return DisplayStyle::HIDDEN;
    return ach.CurrentValue != 0 ? DisplayStyle::SHADED_WITH_BAR : DisplayStyle::SHADED;
  }
  return ach.TierLevel == 0 ? DisplayStyle::NO_PROGRESS_BAR : DisplayStyle::FULL;
}

void AchievementTab::SetupAchievementTab(const std::vector<Achievement>& list, bool isHidden) {
  // The tiles' nodes must go before the list is cleared, since the list is how they are found
  // again. A tile already destroyed elsewhere yields null and is passed over.
  for (const auto& tile : instantiatedAchievements)
    if (PageElement_Achievement* t = tile.Get()) engine::Destroy(t->node());
  instantiatedAchievements.clear();
  achievementSortingList.clear();
  isHiddenTab = isHidden;

  achievementSortingList = SortForTab(list);
  engine::Node* holder = layoutHolder.Get();
  if (!holder) holder = node();
  for (const Achievement& ach : achievementSortingList) {
    if (ach.Type == AchievementType::NONE) continue;
    engine::Node* made = achievementTemplate ? achievementTemplate.Instantiate(holder) : nullptr;
    auto* tile = made ? made->GetComponent<PageElement_Achievement>() : nullptr;
    // The same template serves each entry, so one failure ends the loop instead of logging the
    // same error again for the rest. A node made without the tile component is removed.
    if (!tile) {
      engine::Log::Error("AchievementTab: the tile template makes no PageElement_Achievement; set achievementTemplate");
      if (made) engine::Destroy(made);
      break;
    }
    tile->Setup(ach, GetDisplayType(ach), true);
    instantiatedAchievements.emplace_back(tile);
  }
  node()->SetActive(true);
}

void AchievementTab::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<AchievementTab>("AchievementTab")
      .Field("layoutHolder", &AchievementTab::layoutHolder)
      .Field("achievementTemplate", &AchievementTab::achievementTemplate)
      .Field("isHiddenTab", &AchievementTab::isHiddenTab);
}

}  // namespace Skarnvald
