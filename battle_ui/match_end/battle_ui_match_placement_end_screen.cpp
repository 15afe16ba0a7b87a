/*
 * Shows a player the place they finished in, with art, an animation and drifting clouds, and then
 * offers the exit and, for some places, spectating. Setup polls until the standings are stored;
 * StartSequence then picks the art by place, and after a delay a status request decides whether a
 * rewards dialog comes before the buttons. If the standings are late, an exit without a place
 * appears while the polling goes on, and the full sequence still follows. The tutorial path skips
 * standings and rewards altogether. Delayed and asynchronous callbacks hold the screen weakly,
 * because it may be destroyed before they run.
 */
#include "battle_ui/match_end/battle_ui_match_placement_end_screen.h"

#include <string>

#include "app/pages/gui_manager.h"
#include "app/pages/i_rewards_modal.h"
#include "app/pages/modal.h"
#include "app/pages/modal_config.h"
#include "app/pages/modal_manager.h"
#include "app/widgets/main_button.h"
#include "app/widgets/main_button_color_preset.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/scene3d/animator.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "online/data_manager.h"
#include "text/translated_term.h"

namespace Skarnvald {

using engine::Ease;
using engine::Tweens;

void BattleUI_MatchPlacementEndScreen::Setup() {
  // The flag is set before anything is scheduled and is not cleared here, so repeated calls cannot
  // start a second chain of polls.
  if (isInitialized) return;
  isInitialized = true;
  engine::Weak<BattleUI_MatchPlacementEndScreen> self(this);
  Tweens::DelayedCall(this, SETUP_DELAY, [self] {
    if (auto* s = self.Get()) s->StartWhenStandingsStored(0);
  });
}

// Each call either starts the sequence and ends the chain or schedules exactly one successor. The
// waited time is the sum of the poll intervals, starting from 0 after the setup delay, and not a
// clock reading.
void BattleUI_MatchPlacementEndScreen::StartWhenStandingsStored(float waited) {
  if (DataManager::LatestPostMatchData()) {
    StartSequence();
    return;
  }
  // No place is shown before the standings say it: a player knocked out must not read
  // "1st" because the reply is late. Past the wait the screen offers the way out, and
  // the place still follows when the reply comes.
  if (waited >= STANDINGS_WAIT && !neutralShown_) ShowNeutral();
  engine::Weak<BattleUI_MatchPlacementEndScreen> self(this);
  Tweens::DelayedCall(this, STANDINGS_POLL, [self, waited] {
    if (auto* s = self.Get()) s->StartWhenStandingsStored(waited + STANDINGS_POLL);
  });
}

void BattleUI_MatchPlacementEndScreen::ShowNeutral() {
  // Polling continues after this, so the flag keeps later polls from logging the error and setting
  // up the buttons again.
  neutralShown_ = true;
  engine::Log::Error("BattleUI_MatchPlacementEndScreen | no standings after " + std::to_string(int(STANDINGS_WAIT)) +
                     " s: the exit without a place");
  node()->SetActive(true);
  // The art holder stays hidden while no place is known; IntroAfter switches it on again once the
  // standings arrive.
  if (engine::Node* g = graphics.Get()) g->SetActive(false);
  isCloudsActive = true;
  FadeInBackdrop();
  // Must be set before EnableButton reads it. Without a place spectating is not offered; the later
  // sequence sets the value from the real place and calls EnableButton again.
  showSpectateButton = false;
  EnableButton();
}

void BattleUI_MatchPlacementEndScreen::StartSequence() {
  postMatchData = DataManager::LatestPostMatchData();
  node()->SetActive(true);
  place_ = 1;
  if (postMatchData && postMatchData->Players)
    for (const auto& player : *postMatchData->Players)
      if (player && player->Stats.ID == DataManager::UserID()) place_ = player->Stats.Place;

  // The place decides three things together: whether spectating is offered, which art and animator
  // are used, and how long the art stands before the status request. Only second place has a delay
  // of its own.
  switch (place_) {
    case 1:
      showSpectateButton = false, ShowPlacementGraphics(placement1Graphics, placement1Animator, PLACEMENT_TIME);
      break;
    case 2:
      showSpectateButton = false;
      ShowPlacementGraphics(placement2Graphics, placement2Animator, PLACEMENT_TIME_SECOND);
      break;
    case 3:
      showSpectateButton = true, ShowPlacementGraphics(placement3Graphics, placement3Animator, PLACEMENT_TIME);
      break;
    case 4:
      showSpectateButton = true, ShowPlacementGraphics(placement4Graphics, placement4Animator, PLACEMENT_TIME);
      break;
    default:
      // No art beyond 4th place: the backdrop and the buttons only, and spectating
      // stays open to a player who is out.
      engine::Log::Error("BattleUI_MatchPlacementEndScreen | no art for place " + std::to_string(place_));
      // Places from 5 upwards may spectate; a value below 1, which also lands here, may not.
      showSpectateButton = place_ > 4;
      // The empty art and the null animator are skipped by ShowArt, but the call is still needed:
      // its delay leads to the status request and so to the buttons.
      ShowPlacementGraphics(engine::TemplateRef(), nullptr, PLACEMENT_TIME);
      break;
  }
  isCloudsActive = true;
  // Scheduled after the art has been instantiated, so the holder is switched on with its content
  // already in place.
  IntroAfter(GRAPHICS_DELAY);
  FadeInBackdrop();
}

// Art and animator are independent: either may be missing, and the other is still applied.
void BattleUI_MatchPlacementEndScreen::ShowArt(const engine::TemplateRef& art,
                                               const engine::AnimatorControllerPtr& controller) {
  if (art)
    if (engine::Node* holder = graphics.Get()) art.Instantiate(holder);
  if (engine::Animator* animator = animationHolder.Get(); animator && controller)
    animator->SetRuntimeAnimatorController(controller);
}

void BattleUI_MatchPlacementEndScreen::ShowPlacementGraphics(const engine::TemplateRef& art,
                                                             const engine::AnimatorControllerPtr& controller,
                                                             float timeDelay) {
  ShowArt(art, controller);
  engine::Weak<BattleUI_MatchPlacementEndScreen> self(this);
  // Drops a request still pending from an earlier call, so only the latest delay leads to the
  // buttons.
  Tweens::Cancel(tweenID);
  tweenID = Tweens::DelayedCall(this, timeDelay, [self] {
              auto* s = self.Get();
              if (!s) return;
              // The delayed call has run, so its id is forgotten; otherwise OnDisable would cancel
              // an id that is no longer this screen's.
              s->tweenID = 0;
              engine::Weak<BattleUI_MatchPlacementEndScreen> again(s);
              // The reply comes at an unknown later time, so the screen is looked up again then
              // and the answer is dropped if it is gone.
              APIHelper::GetStatus([again](const APIHelper::GetStatusData& data) {
                if (auto* screen = again.Get()) screen->CheckForRewards(data);
              });
            }).id();
}

// The holder is activated before the trigger is set, and both are looked up only when the delay
// ends, since either may have gone by then.
void BattleUI_MatchPlacementEndScreen::IntroAfter(float delay) {
  engine::Weak<BattleUI_MatchPlacementEndScreen> self(this);
  Tweens::DelayedCall(this, delay, [self] {
    auto* s = self.Get();
    if (!s) return;
    if (engine::Node* g = s->graphics.Get()) g->SetActive(true);
    if (engine::Animator* animator = s->animationHolder.Get()) animator->SetTrigger(TRIGGER_INTRO);
  });
}

// After a late reply this runs a second time, following ShowNeutral. The targets are the same, so
// the backdrop still ends at 1 and the clouds at a translucent 0.6.
void BattleUI_MatchPlacementEndScreen::FadeInBackdrop() {
  if (engine::CanvasGroup* b = background.Get()) Tweens::Alpha(b, 1, 0.2f).SetEase(Ease::InOutQuint);
  if (engine::CanvasGroup* c = cloudHolder.Get()) Tweens::Alpha(c, 0.6f, 0.4f).SetEase(Ease::InOutQuint);
}

// Every outcome handled here leads to EnableButton: at once when there is nothing to show or no
// dialog to show it in, after a wrong dialog type, or when the rewards dialog closes.
void BattleUI_MatchPlacementEndScreen::CheckForRewards(const APIHelper::GetStatusData& data) {
  ModalManager* modals = GUIManager::Modal();
  // Without the dialog's content the load would never answer and the buttons never come.
  const bool shipped =
      modals && modals->modalConfig && !modals->modalConfig->GetModalAddress(ModalType::REWARDS).empty();
  if (!data.HasContentToShow() || !shipped) {
    if (data.HasContentToShow())
      engine::Log::Warning("BattleUI_MatchPlacementEndScreen | no rewards dialog content; showing the buttons");
    EnableButton();
    return;
  }
  // The buttons wait for the rewards dialog to close.
  engine::Weak<BattleUI_MatchPlacementEndScreen> self(this);
  // The status data is captured by copy because the reference passed in may not outlive the load.
  modals->Instantiate(ModalType::REWARDS, [self, data](Modal* modal) {
    // The cast also yields null for a null dialog, so a load that answers with nothing still
    // brings the buttons.
    auto* rewards = dynamic_cast<IRewardsModal*>(modal);
    if (!rewards) {
      engine::Log::Error(
          "BattleUI_MatchPlacementEndScreen | the REWARDS dialog is no rewards dialog; showing the buttons");
      engine::IfAlive(self, [](BattleUI_MatchPlacementEndScreen& s) { s.EnableButton(); });
      return;
    }
    // The dialog is set up and shown even if this screen has gone in the meantime; only the close
    // handler needs the screen.
    rewards->Setup(data);
    // Registered before Show, so the close cannot come before the handler that brings the buttons.
    rewards->SetOnClose(
        [self] { engine::IfAlive(self, [](BattleUI_MatchPlacementEndScreen& s) { s.EnableButton(); }); });
    modal->Show();
  });
}

// Can run twice, first for the neutral exit and again after the real sequence, so it sets the full
// state of both buttons each time.
void BattleUI_MatchPlacementEndScreen::EnableButton() {
  engine::Weak<BattleUI_MatchPlacementEndScreen> self(this);
  if (MainButton* exit = nextScreenButton.Get()) {
    exit->Setup(TranslatedTerm::Common::Exit(), MainButtonColorPreset::GOLDEN, [self] {
      auto* s = self.Get();
      // The handler is looked up at the click and not at setup, so one assigned later still works,
      // and a click without one does nothing.
      if (!s || !s->OnButtonExitClick) return;
      auto action = s->OnButtonExitClick;  // it may replace itself
      action();
    });
    exit->node()->SetActive(true);
  }
  if (MainButton* spectate = spectateButton.Get()) {
    spectate->Setup(TranslatedTerm::Common::Spectate(), MainButtonColorPreset::BLUE_GREY, [self] {
      auto* s = self.Get();
      if (!s || !s->OnButtonSpectateClick) return;
      // Copied for the same reason as the exit action: the callable must stay alive while it runs,
      // even if it reassigns the member.
      auto action = s->OnButtonSpectateClick;
      action();
    });
    // Set explicitly in both directions, so a second call can hide the button as well as reveal
    // it.
    spectate->node()->SetActive(showSpectateButton);
  }
}

// The argument is ignored: the first-place art is used whatever is passed, and neither the
// standings nor the rewards are consulted.
void BattleUI_MatchPlacementEndScreen::TutorialPlacement(bool) {
  node()->SetActive(true);
  isCloudsActive = true;
  IntroAfter(GRAPHICS_DELAY);
  FadeInBackdrop();
  ShowArt(placement1Graphics, placement1Animator);
  // The sign fades in from 0.5 s to 1.5 s, while its growth below takes until 3.5 s.
  if (engine::CanvasGroup* canvas = victorySignCanvas.Get())
    Tweens::Alpha(canvas, 1, 1).SetEase(Ease::OutQuad).SetDelay(0.5f);
  if (engine::Label* sign = victorySign.Get()) {
    // Starts from nothing so that the scale tween has something to grow from. It begins at 0.5 s
    // and lasts 3 s, ending at 3.5 s, just when the underline starts.
    sign->node()->SetLocalScale({0, 0, 0});
    Tweens::Scale(sign->node(), {1, 1, 1}, 3).SetEase(Ease::OutBack).SetDelay(0.5f);
  }
  if (engine::Image* line = underlining.Get()) {
    // Only the width is animated to 1; the height and depth keep the values they were laid out
    // with.
    const engine::Vector3 s = line->node()->localScale();
    Tweens::Scale(line->node(), {1, s.y, s.z}, 0.5f).SetEase(Ease::OutQuad).SetDelay(3.5f);
  }
  engine::Weak<BattleUI_MatchPlacementEndScreen> self(this);
  Tweens::DelayedCall(this, PLACEMENT_TIME, [self] {
    auto* s = self.Get();
    if (!s) return;
    if (MainButton* next = s->nextScreenButton.Get()) {
      // The button leads out through the same exit handler as the normal path and differs only in
      // its label and colour.
      next->Setup(TranslatedTerm::Common::Awesome(), MainButtonColorPreset::BLUE_GREY, [self] {
        auto* screen = self.Get();
        if (!screen || !screen->OnButtonExitClick) return;
        auto action = screen->OnButtonExitClick;
        action();
      });
      next->node()->SetActive(true);
    }
    if (MainButton* spectate = s->spectateButton.Get()) spectate->node()->SetActive(false);
  });
}

// Runs each frame but moves nothing until one of the show paths has set the flag.
void BattleUI_MatchPlacementEndScreen::Update() {
  if (!isCloudsActive) return;
  auto lane = [this](const engine::Weak<engine::RectTransform>& cloud, const engine::Weak<engine::RectTransform>& end,
                     const engine::Weak<engine::RectTransform>& start) {
    engine::RectTransform* c = cloud.Get();
    if (!c) return;
    // The speed is a distance per Update call, not per second.
    c->anchoredPosition.x += cloudMovementspeed;
    engine::RectTransform* e = end.Get();
    engine::RectTransform* s = start.Get();
    // The cloud wraps once it reaches or passes the end: with the end at 1000 and a speed of 2,
    // one at 999 moves to 1001 and jumps to the start marker, taking its height too. If either
    // marker is missing, it simply drifts on.
    if (e && s && c->anchoredPosition.x >= e->anchoredPosition.x) c->anchoredPosition = s->anchoredPosition;
  };
  // Clouds 1 and 2 share the bottom markers, clouds 3 and 4 the top ones; their spacing within a
  // lane comes from where they were placed.
  lane(cloud1, cloudBottomEndPoint, cloudBottomStartPoint);
  lane(cloud2, cloudBottomEndPoint, cloudBottomStartPoint);
  lane(cloud3, cloudTopEndPoint, cloudTopStartPoint);
  lane(cloud4, cloudTopEndPoint, cloudTopStartPoint);
}

// Cancels only the delay that leads to the status request; the polls and the intro are not tracked
// by this id and rely on their weak references.
void BattleUI_MatchPlacementEndScreen::OnDisable() {
  Tweens::Cancel(tweenID);
  tweenID = 0;
}

void BattleUI_MatchPlacementEndScreen::RegisterComponentType() {
  using S = BattleUI_MatchPlacementEndScreen;
  // Builds a parser for any of the four animator members. The member pointer is captured by value
  // because the returned parser is used after this lambda has returned.
  auto controller = [](engine::AnimatorControllerPtr S::*member) {
    return [member](S& s, const engine::Json& v, engine::FieldContext& ctx) {
      std::string error;
      // A failed parse leaves the member null and is reported through the context; ShowArt then
      // leaves the animator as it is.
      s.*member = engine::RuntimeAnimatorController::FromJson(v, error);
      if (!(s.*member)) ctx.Fail("placement animator: " + error);
    };
  };
  // The strings are the names the fields are looked up by, separate from the C++ members, so
  // renaming one has to go together with the data that uses it.
  engine::ComponentRegistry::Instance()
      .Register<S>("BattleUI_MatchPlacementEndScreen")
      .Field("nextScreenButton", &S::nextScreenButton)
      .Field("spectateButton", &S::spectateButton)
      .Field("graphics", &S::graphics)
      .Field("animationHolder", &S::animationHolder)
      .Field("background", &S::background)
      .Field("cloudHolder", &S::cloudHolder)
      .Field("placement1Graphics", &S::placement1Graphics)
      .Field("placement2Graphics", &S::placement2Graphics)
      .Field("placement3Graphics", &S::placement3Graphics)
      .Field("placement4Graphics", &S::placement4Graphics)
      .Custom("placement1Animator", controller(&S::placement1Animator))
      .Custom("placement2Animator", controller(&S::placement2Animator))
      .Custom("placement3Animator", controller(&S::placement3Animator))
      .Custom("placement4Animator", controller(&S::placement4Animator))
      .Field("cloudMovementspeed", &S::cloudMovementspeed)
      .Field("cloud1", &S::cloud1)
      .Field("cloud2", &S::cloud2)
      .Field("cloud3", &S::cloud3)
      .Field("cloud4", &S::cloud4)
      .Field("cloudTopEndPoint", &S::cloudTopEndPoint)
      .Field("cloudTopStartPoint", &S::cloudTopStartPoint)
      .Field("cloudBottomEndPoint", &S::cloudBottomEndPoint)
      .Field("cloudBottomStartPoint", &S::cloudBottomStartPoint)
      .Field("victorySign", &S::victorySign)
      .Field("victorySignCanvas", &S::victorySignCanvas)
      .Field("underlining", &S::underlining);
}

}  // namespace Skarnvald
