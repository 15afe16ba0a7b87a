#include "battle_ui/loading/battle_ui_loading.h"

#include <string>

#include "battle_ui/loading/battle_loading_player_frame_version3.h"
#include "battle_ui/shop/battle_ui_sounds.h"
#include "engine/content/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/ui/canvas_group.h"

namespace Skarnvald {

void BattleUI_Loading::Setup() {
  node()->SetActive(true);
  CancelTweens(tweenList);
  tweenList.clear();
  // The page is shown once per match and keeps this module between matches.
  playersLoaded = 0;
  framesInUse_ = 0;
  introCount_ = 0;
  for (const auto& weak : playerFrames)
    if (BattleLoading_PlayerFrame_Version3* frame = weak.Get()) {
      frame->node()->SetActive(false);
      if (engine::CanvasGroup* group = frame->canvasGroup.Get()) group->SetAlpha(0);
    }
}

void BattleUI_Loading::StartMatchEntry(const BattleInfo& info) {
  BattlePlayerList players;
  if (info.Players)
    for (const auto& [id, player] : *info.Players)
      if (player) players.push_back(player);
  StartRoutine(MatchEntry(std::move(players)));
}

engine::Routine BattleUI_Loading::MatchEntry(BattlePlayerList players) {
  LoadPlayers(players);
  const double until = engine::Time::unscaledTime() + MODEL_WAIT_SECONDS;
  co_await engine::Until(
      [this, until] { return playersLoaded >= framesInUse_ || engine::Time::unscaledTime() >= until; });
  if (playersLoaded < framesInUse_)
    engine::Log::Warning("BattleUI_Loading | " + std::to_string(framesInUse_ - playersLoaded) + " of " +
                         std::to_string(framesInUse_) + " captain models not ready after " +
                         std::to_string(static_cast<int>(MODEL_WAIT_SECONDS)) + " s: the intro starts without them");
  IntroAnimation();
}

void BattleUI_Loading::LoadPlayers(const BattlePlayerList& players) {
  if (players.size() > playerFrames.size())
    engine::Log::Warning("BattleUI_Loading | " + std::to_string(players.size()) + " players but " +
                         std::to_string(playerFrames.size()) + " frames: the last players are not shown");
  framesInUse_ = 0;
  engine::Weak<BattleUI_Loading> self(this);
  for (std::size_t i = 0; i < playerFrames.size() && i < players.size(); ++i) {
    BattleLoading_PlayerFrame_Version3* frame = playerFrames[i].Get();
    if (!frame) continue;
    ++framesInUse_;
    frame->node()->SetActive(true);
    engine::Weak<BattleLoading_PlayerFrame_Version3> weakFrame(frame);
    frame->OnComplete = [self, weakFrame] {
      BattleUI_Loading* loading = self.Get();
      if (!loading) return;
      ++loading->playersLoaded;
      // Arrived after the intro gave up waiting: it comes in on its own.
      if (loading->IntroPlayed())
        if (BattleLoading_PlayerFrame_Version3* late = weakFrame.Get()) loading->FadeIn(*late, 0);
    };
    frame->Setup(*players[i]);
  }
}

void BattleUI_Loading::IntroAnimation() {
  ++introCount_;
  PlayBattleUISound(UIBattle_SoundBank::SoundTypeBattle::BATTLE_LOADING_CHARACTER_APPEAR);
  int shown = 0;
  for (const auto& weak : playerFrames) {
    BattleLoading_PlayerFrame_Version3* frame = weak.Get();
    if (!frame || !frame->node()->activeSelf() || !frame->IsReady()) continue;
    FadeIn(*frame, static_cast<float>(shown++) * FRAME_DELAY);
  }
}

void BattleUI_Loading::FadeIn(BattleLoading_PlayerFrame_Version3& frame, float delay) {
  engine::Weak<engine::CanvasGroup> group = frame.canvasGroup;
  if (!group.Get()) return;
  engine::Weak<BattleUI_Loading> self(this);
  engine::Tween call = engine::Tweens::DelayedCall(this, delay, [self, group] {
    BattleUI_Loading* loading = self.Get();
    engine::CanvasGroup* g = group.Get();
    if (loading && g) loading->tweenList.push_back(engine::Tweens::Alpha(g, 1, FADE_SECONDS).id());
  });
  tweenList.push_back(call.id());
}

void BattleUI_Loading::Hide() {
  CancelTweens(tweenList);
  tweenList.clear();
  for (const auto& weak : playerFrames)
    if (BattleLoading_PlayerFrame_Version3* frame = weak.Get()) frame->Hide();
  node()->SetActive(false);
}

void BattleUI_Loading::CancelTweens(const std::vector<engine::TweenId>& ids) {
  for (engine::TweenId id : ids) engine::Tweens::Cancel(id);
}

void BattleUI_Loading::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<BattleUI_Loading>("BattleUI_Loading")
      .Field("playerFrames", &BattleUI_Loading::playerFrames);
}

}  // namespace Skarnvald
