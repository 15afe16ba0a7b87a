/*
 * Works off a queue of rewards behind a single button: Setup fills the queue and shows the front
 * item, and a press of the button takes the next one until none is left and the dialog closes. A
 * rank appears at once, while an achievement runs through ShowAchievement, AchievementEntry and
 * AchievementCountUp, chained by tween callbacks. The button is hidden during that chain, so a
 * press cannot start the next reward halfway. An item leaves the queue before it is shown, and the
 * score count relies on this.
 */
#include "frontend/achievements/rewards_modal.h"

#include <string>

#include "app/pages/gui_manager.h"
#include "app/pages/modal_manager.h"
#include "app/pages/top_bar_manager.h"
#include "app/widgets/button_click_behaviour.h"
#include "app/widgets/i_achievement_score_badge.h"
#include "app/widgets/i_achievement_tile.h"
#include "battle_ui/rank/page_element_rank_indicator.h"
#include "engine/content/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "frontend/front_end_sounds.h"
#include "game/helpers/localize_helper.h"
#include "online/data_manager.h"
#include "text/translated_term.h"

namespace Skarnvald {

using engine::Ease;
using engine::Tweens;

namespace {

// The search goes on behind the inserted value, so a value that contains the marker is not
// replaced again. With 50 for [X], "Win [X]" becomes "Win 50". The marker must not be empty, as an
// empty one matches everywhere.
std::string ReplaceAll(std::string text, const std::string& marker, const std::string& value) {
  for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + value.size()))
    text.replace(at, marker.size(), value);
  return text;
}

void SetLabel(const engine::Weak<engine::Label>& label, const std::string& text) {
  if (engine::Label* l = label.Get()) l->SetText(text);
}

}  // namespace

void Rewards_Modal::Open(const APIHelper::GetStatusData& data, std::function<void()> onClose) {
  ModalManager* modals = GUIManager::Modal();
  if (!modals) {
    engine::Log::Warning("Rewards_Modal: no dialog host to open the rewards dialog on; skipped");
    return;
  }
  // The callback holds copies of both arguments, so it does not depend on how long the caller's
  // last.
  modals->Instantiate(ModalType::REWARDS, [data, onClose = std::move(onClose)](Modal* modal) {
    auto* rewards = dynamic_cast<Rewards_Modal*>(modal);
    if (!rewards) return;
    rewards->Setup(data);
    rewards->OnClose = onClose;
    rewards->Show();
  });
}

void Rewards_Modal::Setup(const APIHelper::GetStatusData& data) {
  if (TopBarManager* bar = GUIManager::TopBar()) bar->ToggleShow(false);
  // Kept after the queue is drained: OnAwesome asks it again whether the rank changed.
  status_ = data;
  BuildQueue();
  ProcessQueue();
  engine::Weak<Rewards_Modal> self(this);
  if (ButtonClickBehaviour* button = awesomeButton.Get())
    button->OnButtonClick = [self] { engine::IfAlive(self, [](Rewards_Modal& m) { m.OnAwesome(); }); };
}

void Rewards_Modal::BuildQueue() {
  // Clearing first keeps a second Setup from adding to old items.
  rewardItems_.clear();
  if (status_.rank && status_.rank->HasRankChanged())
    rewardItems_.push_back(std::make_shared<RankUpRewardItem>(*status_.rank));
  if (status_.unclaimedAchievements)
    for (const Achievement& a : *status_.unclaimedAchievements)
      rewardItems_.push_back(std::make_shared<AchivementRewardItem>(a));
}

// The item on screen is no longer in the queue, so this names the one after it.
Rewards_Modal::RewardType Rewards_Modal::GetNextRewardItemType() const {
  return rewardItems_.empty() ? RewardType::NONE : rewardItems_.front()->type;
}

void Rewards_Modal::ProcessQueue() {
  if (rewardItems_.empty()) return;
  // BuildQueue puts a rank only at the front, so its view is the one that has to make way; the
  // achievement view stays up between achievements.
  if (engine::CanvasGroup* rank = rankCanvasGroup.Get(); rank && rank->node()->activeSelf())
    rank->node()->SetActive(false);
  // The local pointer keeps the item alive after the pop, while the show methods use it by
  // reference.
  std::shared_ptr<RewardItem> item = rewardItems_.front();
  rewardItems_.pop_front();
  if (auto* rank = dynamic_cast<RankUpRewardItem*>(item.get()))
    ShowRankChange(rank->rank);
  else if (auto* achievement = dynamic_cast<AchivementRewardItem*>(item.get()))
    ShowAchievement(achievement->achievement);
}

void Rewards_Modal::ShowButton(bool shown) {
  if (ButtonClickBehaviour* button = awesomeButton.Get()) button->node()->SetActive(shown);
}

void Rewards_Modal::ShowRankChange(const Skarnvald::Rank& rank) {
  ShowButton(false);
  if (engine::CanvasGroup* view = rankCanvasGroup.Get()) {
    view->node()->SetActive(true);
    view->SetAlpha(1);
  }
  if (PageElement_RankIndicator* badge = rankObject.Get()) badge->Setup(rank, true);
  ShowButton(true);
}

void Rewards_Modal::SetLabelsAlpha(float alpha) {
  for (const auto* label : {&achievementTitleLabel, &achievementDescriptionLabel, &achievementCompletedLabel}) {
    engine::Label* l = label->Get();
    if (!l) continue;
    engine::Color c = l->color();
    c.a = alpha;
    l->SetColor(c);
  }
}

// Puts the animated parts back to their start, as a previous achievement left them grown and
// opaque, then fills in the content and hands over to AchievementEntry after half a second.
void Rewards_Modal::ShowAchievement(const Achievement& achievement) {
  if (engine::CanvasGroup* view = achivementCanvasGroup.Get()) view->node()->SetActive(true);
  FrontEndSounds::Common(UICommon_SoundBank::SoundType::completion);
  ShowButton(false);

  SetLabelsAlpha(0);
  engine::Node* tile = achievementObject.Get();
  if (tile) tile->SetLocalScale({0, 0, 0});
  if (engine::Node* holder = totalRankHolder.Get()) holder->SetLocalScale({0, 0, 0});
  if (engine::CanvasGroup* shine = shineEffect.Get()) shine->SetAlpha(0);

  if (IAchievementTile* view = tile ? tile->GetComponent<IAchievementTile>() : nullptr)
    view->ShowAchievementIcon(achievement);
  SetLabel(achievementDescriptionLabel,
           ReplaceAll(LocalizeHelper::GetAchievementDescriptionTEST(achievement.Type, achievement.TierLevel),
                      GOAL_MARKER, std::to_string(achievement.GoalValue)));
  SetLabel(achievementTitleLabel, LocalizeHelper::GetAchievementHeader(achievement.Type).value_or(""));
  SetLabel(achievementCompletedLabel, TranslatedTerm::Common::Completed());

  engine::Weak<Rewards_Modal> self(this);
  // Copied out because the achievement belongs to a queue item that is released when ProcessQueue
  // returns, before the delayed call runs.
  const int score = achievement.CompletionScore;
  Tweens::DelayedCall(this, 0.5f, [self, score] {
    if (Rewards_Modal* m = self.Get()) m->AchievementEntry(score);
  });
}

void Rewards_Modal::AchievementEntry(int completionScore) {
  // OutBack overshoots the target and swings back. Both parts start from the zero scale that
  // ShowAchievement set.
  if (engine::Node* tile = achievementObject.Get()) Tweens::Scale(tile, {1.7f, 1.7f, 1}, 0.5f).SetEase(Ease::OutBack);
  if (engine::Node* holder = totalRankHolder.Get()) Tweens::Scale(holder, {1.3f, 1.3f, 1}, 0.5f).SetEase(Ease::OutBack);
  engine::Weak<Rewards_Modal> self(this);
  // The labels' fade also drives the sequence: its end starts the count, whether or not the tile
  // and the holder exist.
  Tweens::Value(this, 0, 1, 0.5f)
      .OnUpdate([self](float alpha) {
        if (Rewards_Modal* m = self.Get()) m->SetLabelsAlpha(alpha);
      })
      .OnComplete([self, completionScore] {
        if (Rewards_Modal* m = self.Get()) m->AchievementCountUp(completionScore);
      });
}

void Rewards_Modal::AchievementCountUp(int completionScore) {
  if (engine::CanvasGroup* shine = shineEffect.Get()) Tweens::Alpha(shine, 1, 0.2f);
  // The score climbs from before every new achievement to the total, one at a time: take
  // off this one and those still waiting.
  int start = DataManager::User().AchievementScore - completionScore;
  // With a total of 1240, this one worth 40 and one of 10 waiting, the start is 1240 - 40 - 10 =
  // 1190. The next achievement then starts at 1240 - 10 = 1230, where this count ends.
  for (const auto& item : rewardItems_)
    if (auto* waiting = dynamic_cast<const AchivementRewardItem*>(item.get()))
      start -= waiting->achievement.CompletionScore;
  engine::Node* badgeNode = totalRanks.Get();
  if (IAchievementScoreBadge* badge = badgeNode ? badgeNode->GetComponent<IAchievementScoreBadge>() : nullptr)
    badge->CountUpEvent(start, completionScore, false);
  ShowButton(true);
}

void Rewards_Modal::OnAwesome() {
  if (!rewardItems_.empty()) {
    ProcessQueue();
    return;
  }
  if (status_.rank && status_.rank->HasRankChanged())
    if (PageElement_RankIndicator* badge = rankObject.Get()) badge->UpdateUserRankData();
  if (ModalManager* modals = GUIManager::Modal()) modals->Hide(false);
}

void Rewards_Modal::OnHide() {
  Modal::OnHide();
  // Calls a copy, so the callback may replace OnClose while it runs.
  if (auto action = OnClose) action();
}

// Points the references at the copy's own nodes; without this they would still lead to the
// template's. A new reference field needs a line here and one in RegisterComponentType.
void Rewards_Modal::OnCloned(const engine::CloneMap& map) {
  rankCanvasGroup = map.Remap(rankCanvasGroup);
  achivementCanvasGroup = map.Remap(achivementCanvasGroup);
  shineEffect = map.Remap(shineEffect);
  rankObject = map.Remap(rankObject);
  achievementObject = map.Remap(achievementObject);
  totalRankHolder = map.Remap(totalRankHolder);
  totalRanks = map.Remap(totalRanks);
  achievementTitleLabel = map.Remap(achievementTitleLabel);
  achievementDescriptionLabel = map.Remap(achievementDescriptionLabel);
  achievementCompletedLabel = map.Remap(achievementCompletedLabel);
  awesomeButton = map.Remap(awesomeButton);
  awesomeButtonGraphics = map.Remap(awesomeButtonGraphics);
  rewardItems_.clear();
}

// The strings tie the fields to the template data, so they keep the members' spelling,
// achivementCanvasGroup included.
void Rewards_Modal::RegisterComponentType() {
  using T = Rewards_Modal;
  RegisterModalType<T>("Rewards_Modal");
  engine::ComponentRegistry::Instance()
      .Extend<T>("Rewards_Modal", "Rewards_Modal")
      .Field("rankCanvasGroup", &T::rankCanvasGroup)
      .Field("rankObject", &T::rankObject)
      .Field("achivementCanvasGroup", &T::achivementCanvasGroup)
      .Field("achievementObject", &T::achievementObject)
      .Field("achievementTitleLabel", &T::achievementTitleLabel)
      .Field("achievementDescriptionLabel", &T::achievementDescriptionLabel)
      .Field("achievementCompletedLabel", &T::achievementCompletedLabel)
      .Field("shineEffect", &T::shineEffect)
      .Field("totalRankHolder", &T::totalRankHolder)
      .Field("totalRanks", &T::totalRanks)
      .Field("awesomeButton", &T::awesomeButton)
      .Field("awesomeButtonGraphics", &T::awesomeButtonGraphics);
}

}  // namespace Skarnvald
