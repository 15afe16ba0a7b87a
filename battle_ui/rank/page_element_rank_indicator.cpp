/*
 * Draws the rank badge and runs its change animations. Setup takes the target rank into rankData
 * and the stored rank into fromRank_, then shows the target outright or starts one of the ladder,
 * rating or promotion sequences. The sequences are chains of tweens and delayed calls, where a
 * completion starts the next step and Track keeps the ids so that a new Setup or OnDestroy can
 * cancel them. SetEmptyGems has to run before gems are lit, since it chooses the gem set that
 * LitGem and SetCurrentGems look in.
 */
#include "battle_ui/rank/page_element_rank_indicator.h"

#include <functional>
#include <iterator>
#include <string>

#include "app/pages/gui_manager.h"
#include "app/widgets/button_click_behaviour.h"
#include "app/widgets/simple_rotate.h"
#include "battle_ui/round_hud/whole_number_text.h"
#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/scene3d/animator.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/model/rank_config.h"
#include "online/data_manager.h"

namespace Skarnvald {

using engine::Ease;
using engine::Tweens;
using engine::Vector3;

namespace {

// An unset or expired handle is skipped, so callers need not check the template's nodes first.
void SetShown(const engine::Weak<engine::Node>& node, bool shown) {
  if (engine::Node* n = node.Get()) n->SetActive(shown);
}

void SetAlpha(const engine::Weak<engine::CanvasGroup>& group, float alpha) {
  if (engine::CanvasGroup* g = group.Get()) g->SetAlpha(alpha);
}

// Ranks of 2 and 3 gems use the middle slots of their set.
int SlotOffset(int maxGems) { return maxGems == 2 || maxGems == 3 ? 1 : 0; }

engine::Quaternion ZAngle(float degrees) { return engine::Quaternion::Euler(0, 0, degrees); }

}  // namespace

int PageElement_RankIndicator::Gems(const Rank& rank) {
  return RankConfig::GetCurrentAmountOfGems(rank.points, rank.rank);
}

void PageElement_RankIndicator::Awake() {
  // The template's test button is a leftover of the art's set-up: its click does nothing.
  if (ButtonClickBehaviour* b = testButton.Get()) b->OnButtonClick = [] {};
  // The shine spins only once the dragon emblem has come in.
  if (SimpleRotate* rotater = shineRotater.Get()) rotater->SetEnabled(false);
}

// Finished tweens are not taken out of the list, so Cancel is also called with ids whose tween is
// already over.
void PageElement_RankIndicator::OnDestroy() {
  for (engine::TweenId id : tweens_) Tweens::Cancel(id);
  tweens_.clear();
}

// The start of the animation is read from the stored rank here. UpdateUserRankData therefore
// belongs after this call; before it, start and target would be equal and no change would play.
void PageElement_RankIndicator::Setup(const Rank& rankInfo, bool useRankChangeAnimation) {
  for (engine::TweenId id : tweens_) Tweens::Cancel(id);
  tweens_.clear();
  rankData = rankInfo;
  fromRank_ = DataManager::UserRank();
  if (rankData.IsELO()) {
    if (useRankChangeAnimation && fromRank_.elo_rank != rankData.elo_rank) {
      // When both ranks are rating ranks with the same number, this is passed over even if
      // animation was asked for, and the branch below shows the number without a count-up.
      ActivateEloRankChangeAnimation();
    } else if (fromRank_.IsELO()) {
      if (engine::Label* l = dragonRankLabel.Get()) l->SetText(std::to_string(rankData.elo_rank));
      SetShown(dragonModeHolder, true);
    } else {
      // A promotion plays even where no change was asked for: the stored rank is behind.
      ActivateRankToEloChangeAnimation();
    }
    return;
  }
  if (useRankChangeAnimation) {
    // Icon, square and number begin with the stored rank, but SetEmptyGems goes by rankData, so
    // the gem frames are those of the target rank from the start.
    ShowLadderPictures(fromRank_);
    SetEmptyGems();
    ActivateRankChangeAnimation();
    return;
  }
  ShowLadderPictures(rankData);
  SetEmptyGems();
  SetCurrentGems(Gems(rankData));
  SetShown(normalModeHolder, true);
}

void PageElement_RankIndicator::UpdateUserRankData() { DataManager::User().Rank = rankData; }

// Takes the rank as a parameter because an animated change first draws fromRank_ and later
// rankData.
void PageElement_RankIndicator::ShowLadderPictures(const Rank& rank) {
  const RankConfig& config = GUIManager::Rank();
  if (engine::Image* square = rankSquareItem.Get()) square->SetSprite(config.GetLabelSquare(rank.rank));
  if (engine::Image* icon = rankIcon.Get()) icon->SetSprite(config.GetRankIcon(rank.rank));
  if (engine::Label* label = rankLabel.Get()) label->SetText(std::to_string(rank.rank));
}

// Clears both sets, frames and holders included, so a badge going from a four-gem to a five-gem
// rank keeps nothing of the old row.
void PageElement_RankIndicator::ResetGems() {
  for (auto* set : {&equalEmptyGems, &equalGems, &unEqualEmptyGems, &unEqualGems})
    for (const auto& gem : *set) SetShown(gem, false);
  SetShown(equalGemsHolder, false);
  SetShown(unEqualGemsHolder, false);
}

// Turns off the lit gems alone. Frames and holders stay, so the row keeps its shape while its gems
// are swapped.
void PageElement_RankIndicator::ResetGemspartial() {
  for (auto* set : {&equalGems, &unEqualGems})
    for (const auto& gem : *set) SetShown(gem, false);
}

void PageElement_RankIndicator::SetEmptyGems() {
  ResetGems();
  const int max = RankConfig::GetMaxAmountOfGems(rankData.rank);
  // Maxima of 2 and 4 use the equal set, and any other value uses the unequal one. A maximum of 0
  // shows the unequal holder with no frame in it.
  isEqualAmountOfGems = max == 2 || max == 4;
  SetShown(isEqualAmountOfGems ? equalGemsHolder : unEqualGemsHolder, true);
  const auto& frames = isEqualAmountOfGems ? equalEmptyGems : unEqualEmptyGems;
  const int offset = SlotOffset(max);
  // With a maximum of 3 the offset is 1, so frames 1, 2 and 3 of the five light up; with 5 the
  // offset is 0 and the row is full.
  for (int i = 0; i < max; ++i) {
    const std::size_t index = static_cast<std::size_t>(i + offset);
    // A template with fewer slots than the rank needs shows the frames it has.
    if (index < frames.size()) SetShown(frames[index], true);
  }
}

// Relies on isEqualAmountOfGems matching rankData, which SetEmptyGems sees to. The node is
// returned whether or not it is active: slot 2 of a three-gem rank gives element 3 of unEqualGems,
// lit or dark.
engine::Node* PageElement_RankIndicator::LitGem(int slot) const {
  const int max = RankConfig::GetMaxAmountOfGems(rankData.rank);
  if (slot < 0 || slot >= max) return nullptr;
  const auto& gems = isEqualAmountOfGems ? equalGems : unEqualGems;
  const std::size_t index = static_cast<std::size_t>(slot + SlotOffset(max));
  return index < gems.size() ? gems[index].Get() : nullptr;
}

// Switches gems on but never off, so showing a lower count needs ResetGemspartial first. A count
// outside 1 to the maximum is ignored rather than clamped, which leaves a rank with no gem earned
// showing bare frames.
void PageElement_RankIndicator::SetCurrentGems(int gems) {
  const int max = RankConfig::GetMaxAmountOfGems(rankData.rank);
  if (gems < 1 || gems > max) return;
  for (int i = 0; i < gems; ++i)
    if (engine::Node* gem = LitGem(i)) gem->SetActive(true);
}

// Prepares the old state at alpha 0, then fades it in. The change itself starts from the fade's
// completion, 0.2 + 0.4 = 0.6 s after the call.
void PageElement_RankIndicator::ActivateRankChangeAnimation() {
  SetAlpha(elementCanvasgroup, 0);
  // A burst of an earlier change is over.
  SetShown(rankUpParticleEvent, false);
  SetShown(rankDownParticleEvenet, false);
  ResetGemspartial();
  // The stored rank's gem count is placed in the target rank's slots, matching the frames already
  // shown.
  SetCurrentGems(Gems(fromRank_));
  SetShown(normalModeHolder, true);
  if (engine::Animator* animator = animationcontroller.Get()) animator->SetEnabled(true);
  engine::CanvasGroup* group = elementCanvasgroup.Get();
  if (!group) return;
  engine::Weak<PageElement_RankIndicator> self(this);
  Track(Tweens::Alpha(group, 1, 0.4f)
            .SetEase(Ease::InCubic)
            .SetDelay(0.2f)
            .OnComplete([self] {
              PageElement_RankIndicator* badge = self.Get();
              if (!badge) return;
              const Rank& from = badge->fromRank_;
              const Rank& to = badge->rankData;
              // Points are compared only within one rank, because a new rank replaces the whole
              // row. With rank and points both equal, the fade-in is all that happens.
              if (to.rank != from.rank) {
                // A smaller number is a higher rank.
                if (to.rank < from.rank)
                  badge->PlayRankChangeState(STATE_RANK_INCREASE, true);
                else
                  badge->PlayRankChangeState(STATE_RANK_DECREASE, false);
              } else if (to.points > from.points) {
                // In rank 10, going from 57 to 59 points means 2 gems becoming 4, so slots 2 and 3
                // fly in.
                badge->RankUpAnimationGems(Gems(from), Gems(to));
              } else if (to.points < from.points) {
                badge->RankDownAnimationGems(Gems(from), Gems(to));
              }
            })
            .id());
}

// Both timers count from the start of the clip, independently of each other. With the default
// times the burst appears at 0.4 s and the new rank replaces the old at 0.5 s, under the burst.
void PageElement_RankIndicator::PlayRankChangeState(const char* state, bool up) {
  if (engine::Animator* animator = animationcontroller.Get()) animator->Play(state, 0);
  // The clip's events, at the moments the art set.
  engine::Weak<PageElement_RankIndicator> self(this);
  Track(Tweens::DelayedCall(this, rankChangeParticleTime, [self, up] {
          if (PageElement_RankIndicator* b = self.Get()) up ? b->RankUpParticleEvent() : b->RankDownParticleEvent();
        }).id());
  Track(Tweens::DelayedCall(this, rankChangeDataChangeTime, [self, up] {
          if (PageElement_RankIndicator* b = self.Get()) up ? b->RankUpDataChange() : b->RankDownDataChange();
        }).id());
}

void PageElement_RankIndicator::RankUpDataChange() {
  // The old gems go first, since SetCurrentGems would leave any surplus ones lit.
  ResetGemspartial();
  ShowLadderPictures(rankData);
  SetCurrentGems(Gems(rankData));
}

// Makes the same swap as a rank up. Pictures and gems are separate nodes changed within one call,
// so their order here does not show.
void PageElement_RankIndicator::RankDownDataChange() {
  ResetGemspartial();
  SetCurrentGems(Gems(rankData));
  ShowLadderPictures(rankData);
}

// The burst object stays active afterwards; the next animated ladder change switches it off before
// it fades in.
void PageElement_RankIndicator::RankUpParticleEvent() { SetShown(rankUpParticleEvent, true); }

void PageElement_RankIndicator::RankDownParticleEvent() { SetShown(rankDownParticleEvenet, true); }

// Slots count from 0, so the first gem to gain is slot gemStart itself. Going from 2 to 4 handles
// slots 2 and 3, and passing the slot as the delay spaces them one second apart.
void PageElement_RankIndicator::RankUpAnimationGems(int gemStart, int gemFinish) {
  SetCurrentGems(gemStart);
  for (int i = gemStart; i < gemFinish; ++i) {
    engine::Node* gem = LitGem(i);
    if (gem && !gem->activeSelf()) GemGainEffect(gem, i);
  }
}

void PageElement_RankIndicator::GemGainEffect(engine::Node* gem, int delay) {
  // Resting place and angle are read now because the first delayed call overwrites both, and
  // GemSettle needs them to bring the gem home.
  const Vector3 home = gem->localPosition();
  const float angle = 100.0f * gem->rotation().z;
  engine::Weak<engine::Node> target(gem);
  engine::Weak<PageElement_RankIndicator> self(this);
  // The gem is still inactive at 0.1 s, so its jump to the start of the flight, at zero size, is
  // not seen.
  Track(Tweens::DelayedCall(this, 0.1f, [target] {
          engine::Node* g = target.Get();
          if (!g) return;
          g->SetLocalScale({0, 0, 0});
          g->SetLocalPosition({0, 300, 0});
          g->SetLocalRotation(ZAngle(0));
        }).id());
  // Slot 2 pops in 3 s after this call and slot 3 after 4 s.
  Track(Tweens::DelayedCall(this, static_cast<float>(delay) + 1.0f, [self, target, home, angle] {
          if (PageElement_RankIndicator* b = self.Get()) b->GemPopIn(target, home, angle);
        }).id());
}

// The gem swells to five times its size in 0.2 s, holds for 0.3 s and then settles for 0.4 s, so
// it lands 0.9 s after it appears. OutBack carries the scale a little past 5 before it comes back.
void PageElement_RankIndicator::GemPopIn(const engine::Weak<engine::Node>& target, Vector3 home, float angle) {
  engine::Node* gem = target.Get();
  if (!gem) return;
  gem->SetActive(true);
  engine::Weak<PageElement_RankIndicator> self(this);
  Track(Tweens::Scale(gem, {5, 5, 5}, 0.2f)
            .SetEase(Ease::OutBack)
            .OnComplete([self, target, home, angle] {
              PageElement_RankIndicator* b = self.Get();
              if (!b) return;
              // Started inside a completion, this call is tracked as well, so cancelling reaches
              // the chain at whichever link it has got to.
              b->Track(Tweens::DelayedCall(b, 0.3f, [self, target, home, angle] {
                         if (PageElement_RankIndicator* b2 = self.Get()) b2->GemSettle(target, home, angle);
                       }).id());
            })
            .id());
}

void PageElement_RankIndicator::GemSettle(const engine::Weak<engine::Node>& target, Vector3 home, float angle) {
  engine::Node* gem = target.Get();
  if (!gem) return;
  engine::Weak<PageElement_RankIndicator> self(this);
  // Scale, turn and move share one length, so the completion of the move stands for all three and
  // the badge pulses once per gem.
  Track(Tweens::Scale(gem, {1, 1, 1}, 0.4f).id());
  Track(Tweens::Rotate(gem, ZAngle(angle), 0.4f).SetEase(Ease::OutQuart).id());
  Track(Tweens::MoveLocal(gem, {home.x, home.y, 0}, 0.4f)
            .OnComplete([self] {
              if (PageElement_RankIndicator* b = self.Get()) b->PulseBadge();
            })
            .id());
}

// A dip to 0.8 and back, 0.1 s each way, as the badge's answer to a landing gem.
void PageElement_RankIndicator::PulseBadge() {
  engine::Node* holder = normalModeHolder.Get();
  if (!holder) return;
  engine::Weak<engine::Node> h(holder);
  Track(Tweens::Scale(holder, {0.8f, 0.8f, 0}, 0.1f)
            .SetEase(Ease::OutExpo)
            .OnComplete([h] {
              if (engine::Node* n = h.Get()) Tweens::Scale(n, {1, 1, 0}, 0.1f).SetEase(Ease::OutCubic);
            })
            .id());
}

void PageElement_RankIndicator::RankDownAnimationGems(int gemStart, int gemFinish) {
  SetCurrentGems(gemStart);
  const int max = RankConfig::GetMaxAmountOfGems(rankData.rank);
  // Gems are gathered from the lowest slot up, so entry a - 1 is the a-th lit gem in the loop
  // below.
  for (int i = 0; i < max; ++i)
    if (engine::Node* gem = LitGem(i); gem && gem->activeSelf()) listOfShownGems.emplace_back(gem);
  engine::Weak<PageElement_RankIndicator> self(this);
  Track(Tweens::DelayedCall(this, 0.2f, [self, gemStart, gemFinish] {
          PageElement_RankIndicator* badge = self.Get();
          if (!badge) return;
          // Going from 4 gems to 2 visits a = 4 and a = 3, which are entries 3 and 2; the first
          // two gems are left alone.
          for (int a = gemStart; a > gemFinish; --a) {
            const std::size_t entry = static_cast<std::size_t>(a - 1);
            if (entry >= badge->listOfShownGems.size()) continue;
            engine::Node* gem = badge->listOfShownGems[entry].Get();
            if (!gem) continue;
            // The delay shrinks as a grows, so the topmost gem goes first: 0.2 s for a = 4 and 0.4
            // s for a = 3, on top of the 0.2 s already waited. Five gems, the largest row, give a
            // delay of 0, so it does not turn negative.
            badge->Track(Tweens::Scale(gem, {0, 0, 0}, 0.5f)
                             .SetEase(Ease::InCubic)
                             .SetDelay(1.0f - 0.2f * static_cast<float>(a))
                             .id());
          }
        }).id());
}

// Starts with the emblem at zero size and alpha 0, carrying the stored number. The fade ends at
// 0.6 s and the growth at 0.8 s, so the count-up hangs on the growth and begins when the emblem is
// at full size.
void PageElement_RankIndicator::ActivateEloRankChangeAnimation() {
  engine::Node* dragon = dragonModeHolder.Get();
  if (dragon) dragon->SetLocalScale({0, 0, 0});
  SetAlpha(dragonModeCanvas, 0);
  if (engine::Label* l = dragonRankLabel.Get()) l->SetText(std::to_string(fromRank_.elo_rank));
  SetShown(normalModeHolder, false);
  SetShown(dragonModeHolder, true);
  if (engine::CanvasGroup* canvas = dragonModeCanvas.Get()) Track(Tweens::Alpha(canvas, 1, 0.3f).SetDelay(0.3f).id());
  if (!dragon) return;
  engine::Weak<PageElement_RankIndicator> self(this);
  Track(Tweens::Scale(dragon, {1, 1, 1}, 0.5f)
            .SetDelay(0.3f)
            .OnComplete([self] {
              if (PageElement_RankIndicator* badge = self.Get()) badge->EloRankGainEffect();
            })
            .id());
}

// The count takes one second whatever the distance, so a larger gain runs faster. The shine fades
// in alongside it instead of waiting for the final number.
void PageElement_RankIndicator::EloRankGainEffect() {
  engine::Weak<engine::Label> label = dragonRankLabel;
  Track(Tweens::Value(this, static_cast<float>(fromRank_.elo_rank), static_cast<float>(rankData.elo_rank), 1.0f)
            .OnUpdate([label](float value) {
              if (engine::Label* l = label.Get()) l->SetText(WholeNumberText(value));
            })
            .id());
  ShowShine();
}

// Undoes the pause set in Awake. The node is activated as well, because an enabled component on an
// inactive node would not be seen turning.
void PageElement_RankIndicator::ShowShine() {
  if (SimpleRotate* rotater = shineRotater.Get()) {
    rotater->node()->SetActive(true);
    rotater->SetEnabled(true);
  }
  if (engine::CanvasGroup* shine = shineHolderCanvans.Get()) Track(Tweens::Alpha(shine, 1, 0.5f).id());
}

void PageElement_RankIndicator::ActivateRankToEloChangeAnimation() {
  engine::Node* dragon = dragonModeHolder.Get();
  engine::Node* normal = normalModeHolder.Get();
  // Both emblems begin at zero size and alpha 0, so activating their holders shows nothing yet.
  // The rating number is already the final one, as this sequence has no count-up.
  if (dragon) dragon->SetLocalScale({0, 0, 0});
  SetAlpha(dragonModeCanvas, 0);
  if (engine::Label* l = dragonRankLabel.Get()) l->SetText(std::to_string(rankData.elo_rank));
  if (normal) normal->SetLocalScale({0, 0, 0});
  SetAlpha(elementCanvasgroup, 0);
  SetShown(normalModeHolder, true);
  SetShown(dragonModeHolder, true);
  // The sequence hands over from one holder to the other, so it needs both.
  if (!normal || !dragon) return;
  // The steps are written last to first because each captures its follower by value, which must
  // exist by then.
  engine::Weak<PageElement_RankIndicator> self(this);
  // Each step starts when the longest tween of the one before completes.
  auto step6 = [self] {
    if (PageElement_RankIndicator* b = self.Get()) b->ShowShine();
  };
  // The burst shrinks away while the emblem grows out of it. The emblem's 0.5 s growth leads on to
  // the shine.
  auto step5 = [self, step6] {
    PageElement_RankIndicator* b = self.Get();
    if (!b) return;
    if (engine::CanvasGroup* c = b->dragonModeCanvas.Get()) b->Track(Tweens::Alpha(c, 1, 0.5f).id());
    if (engine::Node* e = b->explosionEffect.Get()) b->Track(Tweens::Scale(e, {0, 0, 0}, 0.2f).id());
    if (engine::Node* d = b->dragonModeHolder.Get()) b->Track(Tweens::Scale(d, {1, 1, 1}, 0.5f).OnComplete(step6).id());
  };
  auto step4 = [self, step5] {
    PageElement_RankIndicator* b = self.Get();
    if (!b) return;
    if (engine::Node* n = b->normalModeHolder.Get()) b->Track(Tweens::Scale(n, {0, 0, 0}, 0.3f).id());
    if (engine::CanvasGroup* c = b->elementCanvasgroup.Get()) b->Track(Tweens::Alpha(c, 0, 0.3f).id());
    // The burst's 0.5 s outlasts the badge's 0.3 s exit, so the badge is gone before the emblem
    // starts. Without a burst node step5 is called directly, or the emblem would never come in.
    if (engine::Node* e = b->explosionEffect.Get())
      b->Track(Tweens::Scale(e, {1, 1, 1}, 0.5f).OnComplete(step5).id());
    else
      step5();
  };
  auto step3 = [self, step4] {
    if (PageElement_RankIndicator* b = self.Get()) b->PromotionWobble(0, step4);
  };
  // The badge is fully opaque at 0.7 s but goes on growing until 2.2 s, when the wobble begins.
  if (engine::CanvasGroup* c = elementCanvasgroup.Get()) Track(Tweens::Alpha(c, 1, 0.5f).SetDelay(0.2f).id());
  Track(Tweens::Scale(normal, {1, 1, 1}, 2.0f).SetDelay(0.2f).OnComplete(step3).id());
}

// Plays one entry of the table and calls itself with the next index on completion. Once past the
// last entry it runs `then`; if the holder has gone, the chain ends without it.
void PageElement_RankIndicator::PromotionWobble(int turn, std::function<void()> then) {
  struct Turn {
    float degrees, seconds;
  };
  // Angles are targets, not increments: going from 15 to -20 is a swing of 35 degrees, and the
  // closing 0 leaves the badge upright. The durations add up to 1.5 s.
  static constexpr Turn kTurns[] = {{15, 0.5f}, {-20, 0.4f}, {25, 0.4f}, {0, 0.2f}};
  engine::Node* holder = normalModeHolder.Get();
  if (!holder) return;
  if (turn >= static_cast<int>(std::size(kTurns))) {
    // Calling an empty std::function would throw, so a wobble with no follow-up is checked for.
    if (then) then();
    return;
  }
  engine::Weak<PageElement_RankIndicator> self(this);
  const Turn& t = kTurns[turn];
  Track(Tweens::Rotate(holder, ZAngle(t.degrees), t.seconds)
            .OnComplete([self, turn, then] {
              if (PageElement_RankIndicator* b = self.Get()) b->PromotionWobble(turn + 1, then);
            })
            .id());
}

// The copied handles still refer to the original's nodes; Remap exchanges them for the copy's own.
// A handle missed here would make the copy drive the original badge, so a new template field needs
// a line here as well as in RegisterComponentType.
void PageElement_RankIndicator::OnCloned(const engine::CloneMap& map) {
  rankIcon = map.Remap(rankIcon);
  rankSquareItem = map.Remap(rankSquareItem);
  rankLabel = map.Remap(rankLabel);
  dragonRankLabel = map.Remap(dragonRankLabel);
  normalModeHolder = map.Remap(normalModeHolder);
  dragonModeHolder = map.Remap(dragonModeHolder);
  explosionEffect = map.Remap(explosionEffect);
  equalGemsHolder = map.Remap(equalGemsHolder);
  unEqualGemsHolder = map.Remap(unEqualGemsHolder);
  for (auto* set : {&equalEmptyGems, &equalGems, &unEqualEmptyGems, &unEqualGems})
    for (auto& gem : *set) gem = map.Remap(gem);
  dragonModeCanvas = map.Remap(dragonModeCanvas);
  elementCanvasgroup = map.Remap(elementCanvasgroup);
  shineHolderCanvans = map.Remap(shineHolderCanvans);
  testButton = map.Remap(testButton);
  shineRotater = map.Remap(shineRotater);
  animationcontroller = map.Remap(animationcontroller);
  rankUpParticleEvent = map.Remap(rankUpParticleEvent);
  rankDownParticleEvenet = map.Remap(rankDownParticleEvenet);
  // A copy starts with its own empty state.
  listOfShownGems.clear();
  // These ids belong to the original's tweens. If kept, the copy's first Setup or its OnDestroy
  // would cancel the original's animation.
  tweens_.clear();
}

void PageElement_RankIndicator::RegisterComponentType() {
  using T = PageElement_RankIndicator;
  // The strings are separate from the member names, so renaming a member leaves the registered
  // name as it was, odd spellings included. The two rank-change times are registered so that a
  // template can replace their defaults; run-time state such as rankData and tweens_ is left out.
  engine::ComponentRegistry::Instance()
      .Register<T>("PageElement_RankIndicator")
      .Field("rankIcon", &T::rankIcon)
      .Field("rankLabel", &T::rankLabel)
      .Field("rankSquareItem", &T::rankSquareItem)
      .Field("normalModeHolder", &T::normalModeHolder)
      .Field("equalGemsHolder", &T::equalGemsHolder)
      .Field("equalEmptyGems", &T::equalEmptyGems)
      .Field("equalGems", &T::equalGems)
      .Field("unEqualGemsHolder", &T::unEqualGemsHolder)
      .Field("unEqualEmptyGems", &T::unEqualEmptyGems)
      .Field("unEqualGems", &T::unEqualGems)
      .Field("dragonModeHolder", &T::dragonModeHolder)
      .Field("dragonModeCanvas", &T::dragonModeCanvas)
      .Field("dragonRankLabel", &T::dragonRankLabel)
      .Field("testButton", &T::testButton)
      .Field("elementCanvasgroup", &T::elementCanvasgroup)
      .Field("explosionEffect", &T::explosionEffect)
      .Field("shineRotater", &T::shineRotater)
      .Field("shineHolderCanvans", &T::shineHolderCanvans)
      .Field("animationcontroller", &T::animationcontroller)
      .Field("rankUpParticleEvent", &T::rankUpParticleEvent)
      .Field("rankDownParticleEvenet", &T::rankDownParticleEvenet)
      .Field("rankChangeDataChangeTime", &T::rankChangeDataChangeTime)
      .Field("rankChangeParticleTime", &T::rankChangeParticleTime);
}

}  // namespace Skarnvald
