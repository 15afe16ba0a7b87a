/*
 * Turns the loaded achievements into the overview's showcase tiles, latest unlocks and progress
 * bars, and handles the choice of a showcase slot. Setup recounts everything from the list it is
 * given and may be called repeatedly, as the page does when its first tab is opened. In featuring
 * mode it also arms the slot buttons, whose clicks lead to FeatureIntoSlot; that takes the
 * achievement held by the page, sends it to the server and leaves the mode, which opens the page
 * anew. Widgets are held weakly and checked before use, so a template may leave some out.
 */
#include "frontend/achievements/achievement_overview.h"

#include <algorithm>

#include "app/widgets/button_click_behaviour.h"
#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "frontend/achievements/achievement_manager.h"
#include "frontend/achievements/achievements_page.h"
#include "frontend/achievements/page_element_achievement.h"
#include "frontend/achievements/total_achievement_rank_object.h"
#include "game/types/achievement_config.h"

namespace Skarnvald {

namespace {

using Style = PageElement_Achievement::DisplayStyle;

void SetShown(engine::Node* node, bool shown) {
  if (node) node->SetActive(shown);
}

// TierLevel counts the levels left, so zero means that the last one has been reached.
bool Completed(const Achievement& a) { return a.TierLevel == 0; }

}  // namespace

// Works on its own copy, so the caller's order is untouched. The comparison must stay strict, as
// the sort requires. Unlock times 10, 30, 30 come out as the first 30, the second 30, then 10.
std::vector<Achievement> AchievementOverview::LatestFirst(std::vector<Achievement> unlocked) {
  std::stable_sort(unlocked.begin(), unlocked.end(),
                   [](const Achievement& a, const Achievement& b) { return a.UnlockTime > b.UnlockTime; });
  return unlocked;
}

// The bar runs from -width/2 to +width/2. With width 200 and fill 0.25 the result is -100 + 50 =
// -50; fill 0 gives the left end, -100, and fill 1 the right end, 100.
float AchievementOverview::FlareX(float width, float fill) { return -width / 2 + width * fill; }

void AchievementOverview::Setup(const std::vector<Achievement>& achievements, const FeaturedSlots& featuredAchievements,
                                bool isInFeaturedMode, Achievements_Page* mainPage, int totalAchievementScoreData) {
  // Counters and the unlocked list are added to below, so without this reset a second call would
  // count everything twice.
  totalAchievementsCompleted = 0;
  totalMatchAchievements = totalMatchAchievementsCompleted = 0;
  totalArmyAchievements = totalArmyAchievementsCompleted = 0;
  totalProfileAchievements = totalProfileAchievementsCompleted = 0;
  totalHiddenAchievements = totalHiddenAchievementsCompleted = 0;
  achievementHolder.clear();
  mainPageHolder = mainPage;
  if (TotalAchievementRankObject* rank = totalAchievementRank.Get()) rank->Setup(totalAchievementScoreData);

  const std::array<PageElement_Achievement*, 3> showcase = {showcaseAchievement1.Get(), showcaseAchievement2.Get(),
                                                            showcaseAchievement3.Get()};
  const std::array<engine::Node*, 3> empty = {emptyAchievement1Holder.Get(), emptyAchievement2Holder.Get(),
                                              emptyAchievement3Holder.Get()};
  // Index i stands for slot i + 1. A slot shows either its tile or its placeholder, so both are
  // switched in each branch.
  for (std::size_t i = 0; i < 3; ++i) {
    if (featuredAchievements[i]) {
      if (showcase[i]) showcase[i]->Setup(*featuredAchievements[i], Style::ONLY_ICON, true);
      SetShown(empty[i], false);
    } else {
      if (showcase[i]) showcase[i]->node()->SetActive(false);
      SetShown(empty[i], true);
    }
  }

  // By tab number: the count and the completed count of each group.
  int* const counts[5][2] = {{nullptr, nullptr},
                             {&totalMatchAchievements, &totalMatchAchievementsCompleted},
                             {&totalArmyAchievements, &totalArmyAchievementsCompleted},
                             {&totalProfileAchievements, &totalProfileAchievementsCompleted},
                             {&totalHiddenAchievements, &totalHiddenAchievementsCompleted}};
  // Totals cover the whole list, including entries that belong to no category, so the four
  // category counts need not add up to the total.
  for (const Achievement& a : achievements) {
    if (Completed(a)) ++totalAchievementsCompleted;
    // Unlocked is wider than completed: an achievement with one level reached out of three has an
    // unlock time but still has levels to go.
    if (a.UnlockTime != 0) achievementHolder.push_back(a);
    const int tab = AchievementConfig::GetCatagoryFromType(a.Type);
    // Row 0 of the table holds null pointers and there is no row past 4, so other categories must
    // leave before the counters are dereferenced.
    if (tab < 1 || tab > 4) continue;
    ++*counts[tab][0];
    if (Completed(a)) ++*counts[tab][1];
  }

  PageElement_Achievement* latest1 = latestAchievement1.Get();
  PageElement_Achievement* latest2 = latestAchievement2.Get();
  // The sorted result is a separate copy; achievementHolder itself keeps the order of the incoming
  // list.
  const std::vector<Achievement> latest = LatestFirst(achievementHolder);
  // With fewer than two unlocked achievements the spare tile is switched to its blank look, so an
  // earlier achievement does not stay on it.
  auto showLatest = [&](PageElement_Achievement* tile, std::size_t index) {
    if (!tile) return;
    if (index < latest.size())
      tile->Setup(latest[index], Style::ONLY_ICON, true);
    else
      tile->ToggleBlankMode(true);
  };
  showLatest(latest1, 0);
  showLatest(latest2, 1);

  // The denominator is the full list size, not the sum of the categories. This is the one bar
  // whose flare stays on even at zero and at full.
  ShowBar({progressBarTotal.Get(), progressBarTotalRect.Get(), progressBarTotalFlare.Get(), totalProgressLabel.Get()},
          totalAchievementsCompleted, static_cast<int>(achievements.size()), "/", true);
  ShowBar({progressBarMatch.Get(), progressBarMatchRect.Get(), progressBarMatchFlare.Get(), labelMatch.Get()},
          totalMatchAchievementsCompleted, totalMatchAchievements, "/", false);
  ShowBar({progressBarArmy.Get(), progressBarArmyRect.Get(), progressBarArmyFlare.Get(), labelArmy.Get()},
          totalArmyAchievementsCompleted, totalArmyAchievements, " / ", false);
  ShowBar({progressBarProfile.Get(), progressBarProfileRect.Get(), progressBarProfileFlare.Get(), labelProfile.Get()},
          totalProfileAchievementsCompleted, totalProfileAchievements, " / ", false);
  ShowBar({progressBarHidden.Get(), progressBarHiddenRect.Get(), progressBarHiddenFlare.Get(), labelHidden.Get()},
          totalHiddenAchievementsCompleted, totalHiddenAchievements, " / ", false);

  if (isInFeaturedMode) ActivateFeaturedAchievementMode();
  // Done after the contents are filled in. The page hides this node before switching tabs and
  // relies on this call to bring it back.
  node()->SetActive(true);
}

// Three of four completed gives fill 0.75 and the label "3/4"; on a bar 200 wide the flare then
// sits at -100 + 150 = 50. Each part is optional and is skipped when null.
void AchievementOverview::ShowBar(const Bar& bar, int completed, int count, const char* separator, bool flareAlways) {
  // An empty category shows an empty bar, not a division by zero.
  const float fill = count > 0 ? static_cast<float>(completed) / static_cast<float>(count) : 0.0f;
  if (bar.label) bar.label->SetText(std::to_string(completed) + separator + std::to_string(count));
  if (bar.fill) bar.fill->SetFillAmount(fill);
  if (!bar.flare) return;
  // Hidden at both ends, where there is no partial fill to mark. Comparing with exactly 1 works
  // because equal nonzero counts divide to exactly 1.
  const bool shown = flareAlways || (completed > 0 && fill != 1.0f);
  bar.flare->SetActive(shown);
  if (!shown) return;
  // Without a rectangle the width is taken as 0, which puts the flare at the centre of the bar
  // whatever the fill.
  const float width = bar.rect ? bar.rect->size().x : 0.0f;
  // UI nodes are placed by their rectangle; a flare without one by its node.
  if (auto* flareRect = bar.flare->GetComponent<engine::RectTransform>())
    flareRect->anchoredPosition = {FlareX(width, fill), 0};
  else
    bar.flare->SetLocalPosition({FlareX(width, fill), 0, 0});
}

void AchievementOverview::ActivateFeaturedAchievementMode() {
  const std::array<ButtonClickBehaviour*, 3> holders = {
      showCaseAchievementHolder1.Get(), showCaseAchievementHolder2.Get(), showCaseAchievementHolder3.Get()};
  // The handlers belong to the buttons, so they hold the overview weakly; a click that comes after
  // it is destroyed then does nothing.
  engine::Weak<AchievementOverview> self(this);
  for (int i = 0; i < 3; ++i) {
    ButtonClickBehaviour* holder = holders[static_cast<std::size_t>(i)];
    if (!holder) continue;
    holder->node()->SetActive(true);
    // The slot number is copied into each handler, because the loop variable no longer exists when
    // a click arrives. It is 1-based, as FeatureIntoSlot and the server call expect. Setup may arm
    // the buttons again, which assigns the handler anew.
    holder->OnButtonClick = [self, slot = i + 1] {
      if (AchievementOverview* overview = self.Get()) overview->FeatureIntoSlot(slot);
    };
  }
}

void AchievementOverview::FeatureIntoSlot(int slot) {
  Achievements_Page* page = mainPageHolder.Get();
  // Without a page, a held achievement or a valid slot nothing changes, and featuring mode stays
  // on.
  if (!page || !page->featuringAchievementHolder || slot < 1 || slot > 3) return;
  // Must be a copy: leaving the mode below resets the page's holder, and a reference into it would
  // then be invalid.
  const Achievement ach = *page->featuringAchievementHolder;
  const std::array<PageElement_Achievement*, 3> showcase = {showcaseAchievement1.Get(), showcaseAchievement2.Get(),
                                                            showcaseAchievement3.Get()};
  const std::array<engine::Node*, 3> empty = {emptyAchievement1Holder.Get(), emptyAchievement2Holder.Get(),
                                              emptyAchievement3Holder.Get()};
  const auto i = static_cast<std::size_t>(slot - 1);
  // The tile changes at once, without waiting for the server's answer to the request below.
  if (showcase[i]) showcase[i]->Setup(ach, Style::ONLY_ICON, false);
  AchievementManager::Get()->APISetFeaturedAchievement(ach, slot);
  SetShown(empty[i], false);
  // Comes last because it clears the held achievement and asks for the page to be shown again.
  DeActivateFeaturedAchievementMode();
}

// Hides the slot buttons, drops the page's held achievement and shows the page with the feature
// option set to false. The holder is cleared before the page is shown, so the old choice is not
// carried over.
void AchievementOverview::DeActivateFeaturedAchievementMode() {
  for (auto* holder :
       {showCaseAchievementHolder1.Get(), showCaseAchievementHolder2.Get(), showCaseAchievementHolder3.Get()})
    if (holder) holder->node()->SetActive(false);
  if (Achievements_Page* page = mainPageHolder.Get()) page->featuringAchievementHolder.reset();
  Achievements_Page::ShowAchievements(false, std::nullopt);
}

// Ties each template field name to its member, so renaming a string here breaks templates that use
// the old name. The counters, the unlocked list and the page link are left out because Setup fills
// them.
void AchievementOverview::RegisterComponentType() {
  using O = AchievementOverview;
  engine::ComponentRegistry::Instance()
      .Register<O>("AchievementOverview")
      .Field("showcaseAchievement1", &O::showcaseAchievement1)
      .Field("showcaseAchievement2", &O::showcaseAchievement2)
      .Field("showcaseAchievement3", &O::showcaseAchievement3)
      .Field("showCaseAchievementHolder1", &O::showCaseAchievementHolder1)
      .Field("showCaseAchievementHolder2", &O::showCaseAchievementHolder2)
      .Field("showCaseAchievementHolder3", &O::showCaseAchievementHolder3)
      .Field("emptyAchievement1Holder", &O::emptyAchievement1Holder)
      .Field("emptyAchievement2Holder", &O::emptyAchievement2Holder)
      .Field("emptyAchievement3Holder", &O::emptyAchievement3Holder)
      .Field("latestAchievement1", &O::latestAchievement1)
      .Field("latestAchievement2", &O::latestAchievement2)
      .Field("totalAchievementRank", &O::totalAchievementRank)
      .Field("progressBarTotal", &O::progressBarTotal)
      .Field("progressBarTotalRect", &O::progressBarTotalRect)
      .Field("progressBarTotalFlare", &O::progressBarTotalFlare)
      .Field("totalProgressLabel", &O::totalProgressLabel)
      .Field("progressBarMatch", &O::progressBarMatch)
      .Field("progressBarMatchRect", &O::progressBarMatchRect)
      .Field("progressBarMatchFlare", &O::progressBarMatchFlare)
      .Field("labelMatch", &O::labelMatch)
      .Field("progressBarArmy", &O::progressBarArmy)
      .Field("progressBarArmyRect", &O::progressBarArmyRect)
      .Field("progressBarArmyFlare", &O::progressBarArmyFlare)
      .Field("labelArmy", &O::labelArmy)
      .Field("progressBarProfile", &O::progressBarProfile)
      .Field("progressBarProfileRect", &O::progressBarProfileRect)
      .Field("progressBarProfileFlare", &O::progressBarProfileFlare)
      .Field("labelProfile", &O::labelProfile)
      .Field("progressBarHidden", &O::progressBarHidden)
      .Field("progressBarHiddenRect", &O::progressBarHiddenRect)
      .Field("progressBarHiddenFlare", &O::progressBarHiddenFlare)
      .Field("labelHidden", &O::labelHidden);
}

}  // namespace Skarnvald
