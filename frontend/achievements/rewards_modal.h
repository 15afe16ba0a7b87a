#pragma once
// The rewards dialog (modal REWARDS): presents what the player's status reported, first a
// changed rank on the rank badge, then each unclaimed achievement, one at a time, each
// confirmed with the dialog's button. After the last one the button stores a changed rank
// as the player's and closes the dialog; OnClose runs once it is hidden. The top bar is
// hidden while it is open (the opener shows it again from OnClose).
//
//   Rewards_Modal::Open(status, [] { /* closed */ });
//
// Made fresh from its template for every opening; delayed steps check that the dialog
// still exists. Main loop only.
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "app/pages/i_rewards_modal.h"
#include "app/pages/modal.h"
#include "engine/core/object.h"
#include "game/model/achievement.h"
#include "game/model/rank.h"
#include "online/api_helper.h"

namespace engine {
class CanvasGroup;
class Label;
class Node;
}  // namespace engine

namespace Skarnvald {

class ButtonClickBehaviour;
class PageElement_RankIndicator;

class Rewards_Modal : public engine::Cloneable<Rewards_Modal, Modal>, public IRewardsModal {
 public:
  enum class RewardType { NONE = 0, RANK_UP = 1, ACHIEVEMENT = 2 };

  struct RewardItem {
    explicit RewardItem(RewardType t) : type(t) {}
    virtual ~RewardItem() = default;
    RewardType type = RewardType::NONE;
  };
  struct RankUpRewardItem : RewardItem {
    explicit RankUpRewardItem(const Skarnvald::Rank& r) : RewardItem(RewardType::RANK_UP), rank(r) {}
    Skarnvald::Rank rank;
  };
  struct AchivementRewardItem : RewardItem {
    explicit AchivementRewardItem(const Achievement& a) : RewardItem(RewardType::ACHIEVEMENT), achievement(a) {}
    Achievement achievement;
  };

  static constexpr const char* GOAL_MARKER = "[X]";

  // Set in the template. The tile and the score badge are nodes carrying an
  // IAchievementTile and an IAchievementScoreBadge.
  engine::Weak<engine::CanvasGroup> rankCanvasGroup, achivementCanvasGroup, shineEffect;
  engine::Weak<PageElement_RankIndicator> rankObject;
  engine::Weak<engine::Node> achievementObject, totalRankHolder, totalRanks;
  engine::Weak<engine::Label> achievementTitleLabel, achievementDescriptionLabel, achievementCompletedLabel;
  engine::Weak<ButtonClickBehaviour> awesomeButton;
  engine::Weak<engine::Node> awesomeButtonGraphics;

  // Run after the dialog is hidden.
  std::function<void()> OnClose;

  // Opens the dialog for `data` and shows it; `onClose` runs once it has closed. Nothing
  // opens without a dialog host.
  static void Open(const APIHelper::GetStatusData& data, std::function<void()> onClose);

  void Setup(const APIHelper::GetStatusData& data) override;
  void SetOnClose(std::function<void()> action) override { OnClose = std::move(action); }
  void OnHide() override;
  RewardType GetNextRewardItemType() const;

  // The queue as Setup built it, front first.
  const std::deque<std::shared_ptr<RewardItem>>& rewardItems() const { return rewardItems_; }

  void OnCloned(const engine::CloneMap& map) override;
  static void RegisterComponentType();

 private:
  void BuildQueue();
  void ProcessQueue();
  void ShowRankChange(const Skarnvald::Rank& rank);
  void ShowAchievement(const Achievement& achievement);
  void AchievementEntry(int completionScore);
  void AchievementCountUp(int completionScore);
  void OnAwesome();
  void SetLabelsAlpha(float alpha);
  void ShowButton(bool shown);

  APIHelper::GetStatusData status_;
  std::deque<std::shared_ptr<RewardItem>> rewardItems_;
};

}  // namespace Skarnvald
