/*
 * Runs the loading overlay from Show to its end, which is either a Hide or the time-out. Show
 * switches the layer on, fades the group in and starts the time-out routine; Hide stops that
 * routine, fades out and only then switches the layer off. The static isActive_ guards both calls
 * and is what other code reads to learn whether the overlay is up.
 */
#include "app/widgets/loading_spinner.h"

#include "app/pages/back_logic.h"
#include "app/pages/gui_manager.h"
#include "app/pages/page_manager.h"
#include "app/widgets/button_click_behaviour.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/media/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"

namespace Skarnvald {

void LoadingSpinner::OnCloned(const engine::CloneMap& map) {
  overlayLayer = map.Remap(overlayLayer);
  overlayCamera = map.Remap(overlayCamera);
  canvasGroup = map.Remap(canvasGroup);
  spinningBall = map.Remap(spinningBall);
  buttonMainMenu = map.Remap(buttonMainMenu);
  labelLoading = map.Remap(labelLoading);
}

void LoadingSpinner::Awake() {
  isActive_ = false;
  ToggleLayer(false);
  // Back navigation asks the overlay whether it is up.
}

void LoadingSpinner::OnEnable() {
  if (ButtonClickBehaviour* b = buttonMainMenu.Get()) b->OnButtonClick = [] {};
}

void LoadingSpinner::Update() {
  // Scaled by the frame time, so the turn per second does not depend on the frame rate.
  if (engine::Node* ball = spinningBall.Get()) ball->Rotate(rotationAxis * (engine::Time::deltaTime() * spinSpeed));
}

bool LoadingSpinner::layerOn() const {
  engine::Canvas* c = overlayLayer.Get();
  return c && c->enabled();
}

void LoadingSpinner::ToggleLayer(bool on) {
  if (engine::Canvas* c = overlayLayer.Get()) c->SetEnabled(on);
  if (engine::Camera* cam = overlayCamera.Get()) cam->SetEnabled(on);
}

void LoadingSpinner::StopTimeOut() {
  if (timeOut_) StopRoutine(timeOut_);
  // Cleared so that a later call does not stop the same routine again.
  timeOut_ = {};
}

void LoadingSpinner::Show() {
  if (isActive_) return;
  isActive_ = true;
  ToggleLayer(true);
  engine::CanvasGroup* group = canvasGroup.Get();
  if (group) group->SetAlpha(0);
  if (engine::Label* l = labelLoading.Get()) l->SetText("");
  // A fade left from an earlier Show would otherwise drive the same alpha as the new one. An id of
  // 0 means there is no fade to keep track of.
  engine::Tweens::Cancel(fadeInID);
  fadeInID = group ? engine::Tweens::Alpha(group, 1, CANVAS_GROUP_FADE_SPEED).SetEase(engine::Ease::OutQuad).id() : 0;
  StopTimeOut();
  timeOut_ = StartRoutine(TimeOut());
}

void LoadingSpinner::Hide() {
  if (!isActive_) return;
  StopTimeOut();
  engine::Tweens::Cancel(fadeInID);
  fadeInID = 0;
  // The fade can outlast the spinner, so the callback holds it weakly and does nothing once it is
  // gone.
  engine::Weak<LoadingSpinner> self(this);
  auto done = [self] {
    engine::IfAlive(self, [](LoadingSpinner& s) {
      isActive_ = false;
      s.ToggleLayer(false);
    });
  };
  // isActive_ stays true during the fade-out, which keeps back navigation blocked until the layer
  // is off. Without a group there is nothing to fade and the layer goes off at once.
  if (engine::CanvasGroup* group = canvasGroup.Get())
    engine::Tweens::Alpha(group, 0, CANVAS_GROUP_FADE_SPEED).SetEase(engine::Ease::OutQuad).OnComplete(done);
  else
    done();
}

void LoadingSpinner::RetryCalled() {
  StopTimeOut();
  // Gets Show past its early return. The Hide that follows stops the time-out Show has just
  // started.
  isActive_ = false;
  Show();
  Hide();
}

engine::Routine LoadingSpinner::TimeOut() {
  co_await engine::RealSeconds(TIME_OUT);
  // Forgotten before the handler runs: if the handler calls Hide, StopTimeOut must not stop the
  // routine that is still executing here.
  timeOut_ = {};
  // Called through a copy, so the handler may replace OnTimeOut while it runs.
  if (auto cb = OnTimeOut) {
    cb();
  } else if (PageManager* pages = GUIManager::Page()) {
    pages->Show(PageState::MAIN, true);
  }
  isActive_ = false;
  ToggleLayer(false);
}

}  // namespace Skarnvald
