/*
 * Runs the loading page from reset to intro. StartMatchEntry starts a routine that fills and
 * centres the frames, waits until playersLoaded reaches framesInUse_ or time runs out, and then
 * plays the intro. Each frame reports through OnComplete, which raises the count and, once
 * introCount_ is above zero, fades that frame in by itself. Setup must come before each match,
 * since it resets these counters. Delays and fades put their ids in tweenList so that Setup and
 * Hide can cancel them.
 */
#include "battle_ui/loading/battle_ui_loading.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle_ui/loading/battle_loading_player_frame_version3.h"
#include "battle_ui/shop/battle_ui_sounds.h"
#include "engine/content/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace Skarnvald {

void BattleUI_Loading::Setup() {
  node()->SetActive(true);
  CancelTweens(tweenList);
  tweenList.clear();
  // The page is shown once per match and keeps this module between matches.
  playersLoaded = 0;
  framesInUse_ = 0;
  introCount_ = 0;
  // Every frame starts hidden and transparent: LoadPlayers switches on those it needs, and the
  // fade raises alpha from here to 1.
  for (const auto& weak : playerFrames)
    if (BattleLoading_PlayerFrame_Version3* frame = weak.Get()) {
      frame->node()->SetActive(false);
      if (engine::CanvasGroup* group = frame->canvasGroup.Get()) group->SetAlpha(0);
    }
}

// Null players are dropped here, which is why LoadPlayers can dereference its entries unchecked.
// The order of info.Players decides who gets which frame.
void BattleUI_Loading::StartMatchEntry(const BattleInfo& info) {
  BattlePlayerList players;
  if (info.Players)
    for (const auto& [id, player] : *info.Players)
      if (player) players.push_back(player);
  StartRoutine(MatchEntry(std::move(players)));
}

// The list is taken by value because the routine outlives the call that starts it; a reference
// would dangle after the first wait.
engine::Routine BattleUI_Loading::MatchEntry(BattlePlayerList players) {
  LoadPlayers(players);
  const double until = engine::Time::unscaledTime() + MODEL_WAIT_SECONDS;
  // With no frames in use the condition is 0 >= 0, so the intro follows without a wait. Unscaled
  // time keeps the limit independent of the game's time scale.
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
  // Player i belongs to frame i. If that frame is gone, its player is skipped and not moved to the
  // next one.
  for (std::size_t i = 0; i < playerFrames.size() && i < players.size(); ++i) {
    BattleLoading_PlayerFrame_Version3* frame = playerFrames[i].Get();
    if (!frame) continue;
    ++framesInUse_;
    frame->node()->SetActive(true);
    engine::Weak<BattleLoading_PlayerFrame_Version3> weakFrame(frame);
    // Assigned before Setup, so a model that completes during that call is counted as well.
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
  CentreFrames(framesInUse_);
}

// Suppose the template has four columns at x -300, -100, 100, 300 and rows at y 100 and -100, so
// both steps are 200 and the centre is (0, 0). Six players need (6 + 3) / 4 = 2 rows; the second
// holds two frames, placed at x -100 and 100, y -100. Three players need one row, at x -200, 0,
// 200 and y 0.
void BattleUI_Loading::CentreFrames(int count) {
  std::vector<engine::RectTransform*> rects;
  for (const auto& weak : playerFrames) {
    BattleLoading_PlayerFrame_Version3* frame = weak.Get();
    engine::RectTransform* rect = frame ? frame->node()->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return;  // a template without its frames' rectangles keeps its own places
    rects.push_back(rect);
  }
  // Kept across matches: after the first move the rectangles no longer hold the template's places.
  if (templatePlaces_.empty())
    for (const engine::RectTransform* rect : rects) templatePlaces_.push_back(rect->anchoredPosition);
  if (templatePlaces_.size() != rects.size() || rects.empty() || count <= 0) return;

  // The template's grid: its columns are the frames of the first row, its steps the
  // distances to the next column and the next row, its centre the middle of all frames.
  const std::vector<engine::Vector2>& at = templatePlaces_;
  const auto sameRow = [&](const engine::Vector2& p) { return std::abs(p.y - at[0].y) < 1; };
  // The first frame matches itself, so columns is at least 1 and the divisions below are valid.
  // The indexing expects the frames to be listed row by row, with at[1] beside at[0] and
  // at[columns] starting the second row.
  const int columns = static_cast<int>(std::count_if(at.begin(), at.end(), sameRow));
  const float stepX = columns > 1 ? at[1].x - at[0].x : 0;
  const float stepY = static_cast<int>(at.size()) > columns ? at[0].y - at[static_cast<std::size_t>(columns)].y : 0;
  engine::Vector2 centre;
  for (const engine::Vector2& p : at) centre = {centre.x + p.x, centre.y + p.y};
  centre = {centre.x / static_cast<float>(at.size()), centre.y / static_cast<float>(at.size())};

  const int shown = std::min(count, static_cast<int>(rects.size()));
  const int rows = (shown + columns - 1) / columns;
  for (int i = 0; i < shown; ++i) {
    const int row = i / columns, column = i % columns;
    const int inRow = std::min(columns, shown - row * columns);
    rects[static_cast<std::size_t>(i)]->anchoredPosition = {
        centre.x + (static_cast<float>(column) - static_cast<float>(inRow - 1) / 2) * stepX,
        centre.y + (static_cast<float>(rows - 1) / 2 - static_cast<float>(row)) * stepY};
  }
}

void BattleUI_Loading::IntroAnimation() {
  // Raised first, so any model that completes from now on takes the late path in OnComplete.
  ++introCount_;
  PlayBattleUISound(UIBattle_SoundBank::SoundTypeBattle::BATTLE_LOADING_CHARACTER_APPEAR);
  int shown = 0;
  for (const auto& weak : playerFrames) {
    BattleLoading_PlayerFrame_Version3* frame = weak.Get();
    if (!frame || !frame->node()->activeSelf() || !frame->IsReady()) continue;
    // Only frames that are shown and ready advance the delay. If frames 0, 2 and 3 are ready, they
    // start at 0, 0.1 and 0.2 s, with no gap for frame 1.
    FadeIn(*frame, static_cast<float>(shown++) * FRAME_DELAY);
  }
}

// Works in two stages, a delayed call and then the alpha tween it starts. Both ids are recorded,
// so cancelling works during the delay and during the fade.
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

// Fades are cancelled before the frames give up their models, and the page's own node goes off
// last.
void BattleUI_Loading::Hide() {
  CancelTweens(tweenList);
  tweenList.clear();
  for (const auto& weak : playerFrames)
    if (BattleLoading_PlayerFrame_Version3* frame = weak.Get()) frame->Hide();
  node()->SetActive(false);
}

// Leaves the list as it is; callers clear it themselves.
void BattleUI_Loading::CancelTweens(const std::vector<engine::TweenId>& ids) {
  for (engine::TweenId id : ids) engine::Tweens::Cancel(id);
}

void BattleUI_Loading::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<BattleUI_Loading>("BattleUI_Loading")
      .Field("playerFrames", &BattleUI_Loading::playerFrames);
}

}  // namespace Skarnvald
