#pragma once
// The battle loading screen (online matches only): shown when the battle page opens, one
// frame per participant filled once the engine reports the match set up, a short intro
// once every frame's model stands ready, gone at the match's start whether or not the
// intro ran. A model that never arrives holds the intro at most MODEL_WAIT_SECONDS; the
// intro then shows the frames that are ready, and a late one fades in when it arrives.
// Frames beyond the match's players stay hidden; those in use stand centred, each row on
// its own, in the grid the template lays out for a full match. Main loop only.
#include <vector>

#include "battle/battle_info.h"
#include "battle_ui/battle_ui_module.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/tween.h"
#include "game/model/battle_player.h"

namespace Skarnvald {

class BattleLoading_PlayerFrame_Version3;

class BattleUI_Loading : public engine::Cloneable<BattleUI_Loading, BattleUIModule> {
 public:
  static constexpr float MODEL_WAIT_SECONDS = 5;
  static constexpr float FRAME_DELAY = 0.1f;
  static constexpr float FADE_SECONDS = 0.2f;

  // Set in the template.
  std::vector<engine::Weak<BattleLoading_PlayerFrame_Version3>> playerFrames;

  // State.
  int playersLoaded = 0;
  std::vector<engine::TweenId> tweenList;

  void Setup();
  // The match is set up: fills the frames and plays the intro once they are ready.
  void StartMatchEntry(const BattleInfo& info);
  void LoadPlayers(const BattlePlayerList& players);
  void IntroAnimation();
  void Hide();
  void CancelTweens(const std::vector<engine::TweenId>& ids);

  // Frames given a player by the last LoadPlayers.
  int FramesInUse() const { return framesInUse_; }
  int IntroCount() const { return introCount_; }
  bool IntroPlayed() const { return introCount_ > 0; }
  // The frames' places as the template lays them out (a full match), once frames were used.
  const std::vector<engine::Vector2>& TemplatePlaces() const { return templatePlaces_; }

  static void RegisterComponentType();

 private:
  engine::Routine MatchEntry(BattlePlayerList players);
  void FadeIn(BattleLoading_PlayerFrame_Version3& frame, float delay);
  // Moves the first `count` frames to the centred places of a grid of `count`.
  void CentreFrames(int count);

  std::vector<engine::Vector2> templatePlaces_;  // read once, before the first move
  int framesInUse_ = 0;
  int introCount_ = 0;
};

}  // namespace Skarnvald
