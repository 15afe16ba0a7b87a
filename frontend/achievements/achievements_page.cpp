/*
 * Loads the achievements before the page is shown, splits them by category and switches between
 * the overview and the four category tabs. OnBeforeShow reads the page options, waits for the
 * server call and lets SaveData store the result; ShowTab later draws from that stored data
 * without asking the server again. ShowAchievements is the way in from outside and packs the
 * options that OnBeforeShow reads.
 */
#include "frontend/achievements/achievements_page.h"

#include <any>

#include "app/pages/gui_manager.h"
#include "app/pages/page_manager.h"
#include "app/widgets/button_click_behaviour.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "frontend/achievements/achievement_overview.h"
#include "frontend/achievements/achievement_tab.h"
#include "game/helpers/page_options.h"
#include "game/helpers/page_state.h"
#include "game/types/achievement_config.h"
#include "online/data_manager.h"

namespace Skarnvald {

engine::Routine Achievements_Page::OnBeforeShow() {
  // SaveData appends to these lists, so entries from an earlier showing would otherwise appear
  // twice.
  matchAchievements.clear();
  armyAchievements.clear();
  profileAchievements.clear();
  hiddenAchievements.clear();
  WireTabs();
  // Reset first, because options may be absent or lack these keys; the page then opens in its
  // ordinary mode.
  isInFeaturedMode = false;
  featuringAchievementHolder.reset();
  if (PageOptionsPtr options = CurrentPageOptions()) {
    if (options->Has(OPTS_ACH_IS_IN_FEATURE_MODE)) isInFeaturedMode = options->GetBool(OPTS_ACH_IS_IN_FEATURE_MODE);
    if (options->Has(ACHIEVEMENT_HOLDER)) {
      std::any held = options->GetObject(ACHIEVEMENT_HOLDER);
      // The pointer form of the cast gives null when the option holds another type, where the
      // value form would throw.
      if (const auto* ach = std::any_cast<Achievement>(&held)) featuringAchievementHolder = *ach;
    }
  }
  // The page may be destroyed while the call is under way, so the callback holds it weakly and
  // drops the result in that case.
  engine::Weak<Achievements_Page> self(this);
  co_await AchievementManager::Get()->APIGetAchievementsYieldable(
      [self](const std::optional<std::vector<Achievement>>& list, const AchievementManager::FeaturedSlots& featured) {
        if (Achievements_Page* page = self.Get()) page->SaveData(list, featured);
      });
  co_await engine::NextFrame();
}

// A missing list, as after a failed call, becomes an empty one, so the overview is still set up,
// with zero counts. Achievements outside the four categories reach the overview but none of the
// tabs.
void Achievements_Page::SaveData(const std::optional<std::vector<Achievement>>& list,
                                 const AchievementManager::FeaturedSlots& featured) {
  achievementsFromData = list.value_or(std::vector<Achievement>{});
  featuredAchievementsFromData = featured;
  if (AchievementOverview* overview = achievementOverviewHolder.Get())
    overview->Setup(achievementsFromData, featuredAchievementsFromData, isInFeaturedMode, this,
                    DataManager::User().AchievementScore);
  for (const Achievement& a : achievementsFromData) {
    switch (AchievementConfig::GetCatagoryFromType(a.Type)) {
      case AchievementConfig::TAB_MATCH: matchAchievements.push_back(a); break;
      case AchievementConfig::TAB_ARMY: armyAchievements.push_back(a); break;
      case AchievementConfig::TAB_PROFILE: profileAchievements.push_back(a); break;
      case AchievementConfig::TAB_HIDDEN: hiddenAchievements.push_back(a); break;
      default: break;
    }
  }
}

void Achievements_Page::WireTabs() {
  engine::Weak<Achievements_Page> self(this);
  for (const auto& tab : inActiveTabs) {
    ButtonClickBehaviour* button = tab.Get();
    if (!button) continue;
    // A button's place among its siblings decides which tab it opens, so the buttons must stand in
    // tab order in the template. The index is read once here; moving a button afterwards does not
    // change it.
    const int index = button->node()->GetSiblingIndex();
    button->OnButtonClick = [self, index] {
      if (Achievements_Page* page = self.Get()) page->ShowTab(index);
    };
  }
}

// Index 0 is the overview and 1 to 4 are the category tabs. Everything is hidden first, then the
// chosen view is rebuilt, and its set-up call makes it visible again.
void Achievements_Page::ShowTab(int index) {
  if (index < 0 || index >= TAB_COUNT) {
    engine::Log::Error("Achievements_Page: no tab " + std::to_string(index) + "; tab buttons go 0 to 4 in order");
    return;
  }
  AchievementOverview* overview = achievementOverviewHolder.Get();
  // Holds only the category tabs, so tab index n is found at n - 1 here.
  AchievementTab* tabs[] = {matchTabHolder.Get(), armyTabHolder.Get(), profileTabHolder.Get(), hiddenTabHolder.Get()};
  if (overview) overview->node()->SetActive(false);
  for (AchievementTab* tab : tabs)
    if (tab) tab->node()->SetActive(false);
  for (const auto& active : activeTabs)
    if (ButtonClickBehaviour* b = active.Get()) b->node()->SetActive(false);

  switch (index) {
    case 0:
      if (overview)
        overview->Setup(achievementsFromData, featuredAchievementsFromData, isInFeaturedMode, this,
                        DataManager::User().AchievementScore);
      break;
    case 1:
      if (tabs[0]) tabs[0]->SetupAchievementTab(matchAchievements, false);
      break;
    case 2:
      if (tabs[1]) tabs[1]->SetupAchievementTab(armyAchievements, false);
      break;
    case 3:
      if (tabs[2]) tabs[2]->SetupAchievementTab(profileAchievements, false);
      break;
    // The range check above leaves only index 4 for this branch. It alone passes true, which
    // conceals achievements not yet reached.
    default:
      if (tabs[3]) tabs[3]->SetupAchievementTab(hiddenAchievements, true);
      break;
  }
  // Marks the chosen tab by its position in activeTabs, which must therefore follow the same
  // order. A shorter list simply leaves the tab unmarked.
  if (static_cast<std::size_t>(index) < activeTabs.size())
    if (ButtonClickBehaviour* b = activeTabs[static_cast<std::size_t>(index)].Get()) b->node()->SetActive(true);
}

void Achievements_Page::ShowAchievements(bool featuring, const std::optional<Achievement>& ach) {
  PageManager* pages = GUIManager::Page();
  if (!pages) {
    engine::Log::Error("Achievements_Page: no page manager; the achievements page cannot be shown");
    return;
  }
  PageOptionsPtr options = PageOptions::GetInstance(OPTS_ACH_IS_IN_FEATURE_MODE, featuring);
  // Added only when featuring, as a copy, so it does not depend on the caller's object. The stored
  // type must be exactly Achievement, or the cast in OnBeforeShow finds nothing.
  if (featuring && ach) options->Add(ACHIEVEMENT_HOLDER, std::any(*ach));
  pages->Show(PageState::ACHIEVEMENTS, options, false);
}

void Achievements_Page::RegisterComponentType() {
  using P = Achievements_Page;
  GamePage::RegisterPageType<P>("Achievements_Page");
  engine::ComponentRegistry::Instance()
      .Extend<P>("Achievements_Page", "Achievements_Page")
      .Field("inActiveTabs", &P::inActiveTabs)
      .Field("activeTabs", &P::activeTabs)
      .Field("achievementOverviewHolder", &P::achievementOverviewHolder)
      .Field("matchTabHolder", &P::matchTabHolder)
      .Field("armyTabHolder", &P::armyTabHolder)
      .Field("profileTabHolder", &P::profileTabHolder)
      .Field("hiddenTabHolder", &P::hiddenTabHolder);
}

}  // namespace Skarnvald
