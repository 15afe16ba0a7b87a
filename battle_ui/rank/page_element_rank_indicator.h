#pragma once
// The badge that shows a player's rank: the ladder badge (rank icon, number on its
// square, two to five gems lit within the rank) or, for a rating rank, the dragon emblem
// with the rating number. Setup without animation just shows the given rank (main page,
// loading screen); with animation it plays the change from the signed-in player's stored
// rank to the given one (rewards dialog): a rank up or down through the animator, gems
// that fly in or shrink away, a rating count-up, or the promotion into dragon mode.
// The stored rank changes only through UpdateUserRankData.
//
// Lifetime: a component of the badge's template; every delayed step checks that the
// badge still exists. Main loop only.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/tween.h"
#include "game/model/rank.h"

namespace engine {
class Animator;
class CanvasGroup;
class Image;
class Label;
class Node;
}  // namespace engine

namespace Skarnvald {

class ButtonClickBehaviour;
class SimpleRotate;

class PageElement_RankIndicator : public engine::Cloneable<PageElement_RankIndicator> {
 public:
  static constexpr const char* STATE_RANK_INCREASE = "Rank Increase";
  static constexpr const char* STATE_RANK_DECREASE = "Rank Decrease";
  static constexpr int EQUAL_SLOTS = 4;
  static constexpr int UNEQUAL_SLOTS = 5;

  // Set in the template.
  engine::Weak<engine::Image> rankIcon, rankSquareItem;
  engine::Weak<engine::Label> rankLabel, dragonRankLabel;
  engine::Weak<engine::Node> normalModeHolder, dragonModeHolder, explosionEffect;
  engine::Weak<engine::Node> equalGemsHolder, unEqualGemsHolder;
  std::vector<engine::Weak<engine::Node>> equalEmptyGems, equalGems, unEqualEmptyGems, unEqualGems;
  engine::Weak<engine::CanvasGroup> dragonModeCanvas, elementCanvasgroup, shineHolderCanvans;
  engine::Weak<ButtonClickBehaviour> testButton;
  engine::Weak<SimpleRotate> shineRotater;
  engine::Weak<engine::Animator> animationcontroller;
  // The objects of the rank-up and rank-down bursts.
  engine::Weak<engine::Node> rankUpParticleEvent, rankDownParticleEvenet;
  // When the rank-change states call their events, in seconds after the state starts:
  // the art's moments, kept with the template since the animator raises no events.
  float rankChangeDataChangeTime = 0.5f;
  float rankChangeParticleTime = 0.4f;

  // State.
  Rank rankData;
  bool isEqualAmountOfGems = false;
  std::vector<engine::Weak<engine::Node>> listOfShownGems;

  void Setup(const Rank& rankInfo, bool useRankChangeAnimation);
  // Stores rankData as the signed-in player's rank.
  void UpdateUserRankData();

  // Animation events.
  void RankUpDataChange();
  void RankDownDataChange();
  void RankUpParticleEvent();
  void RankDownParticleEvent();

  // Steps, public for the dialog's and the tests' sake.
  void SetEmptyGems();
  void SetCurrentGems(int gems);
  void ResetGems();
  void ResetGemspartial();
  void ActivateRankChangeAnimation();
  void ActivateEloRankChangeAnimation();
  void ActivateRankToEloChangeAnimation();
  void RankUpAnimationGems(int gemStart, int gemFinish);
  void RankDownAnimationGems(int gemStart, int gemFinish);
  void GemGainEffect(engine::Node* gem, int delay);
  void EloRankGainEffect();

  // The lit gem in used slot `slot` of the set in use; null outside it.
  engine::Node* LitGem(int slot) const;
  // Gems lit for a rank within its own band.
  static int Gems(const Rank& rank);

  void OnCloned(const engine::CloneMap& map) override;
  static void RegisterComponentType();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ShowLadderPictures(const Rank& rank);
  void PlayRankChangeState(const char* state, bool up);
  void ShowShine();
  void GemPopIn(const engine::Weak<engine::Node>& gem, engine::Vector3 home, float angle);
  void GemSettle(const engine::Weak<engine::Node>& gem, engine::Vector3 home, float angle);
  void PulseBadge();
  // Turns the ladder badge through the promotion's wobble from `turn` on, then runs `then`.
  void PromotionWobble(int turn, std::function<void()> then);
  void Track(engine::TweenId id) { tweens_.push_back(id); }

  // The stored rank as Setup found it: the start of the animations.
  Rank fromRank_;
  std::vector<engine::TweenId> tweens_;
};

}  // namespace Skarnvald
