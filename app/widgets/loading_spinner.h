#pragma once
// The blocking loading overlay: its own layer (a canvas drawn by a camera of its own)
// fades in with a spinning ball and blocks back navigation while it is up. After 30 s of
// real time without Hide it gives up: OnTimeOut when set, else the main page.
#include <functional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/tween.h"

namespace engine {
class Camera;
class Canvas;
class CanvasGroup;
class Label;
class Node;
}  // namespace engine

namespace Skarnvald {

class ButtonClickBehaviour;

class LoadingSpinner : public engine::Cloneable<LoadingSpinner> {
 public:
  static constexpr float CANVAS_GROUP_FADE_SPEED = 0.25f;
  static constexpr float TIME_OUT = 30.0f;

  // Set in the layout.
  engine::Weak<engine::Canvas> overlayLayer;
  engine::Weak<engine::Camera> overlayCamera;
  engine::Weak<engine::CanvasGroup> canvasGroup;
  engine::Weak<engine::Node> spinningBall;
  engine::Weak<ButtonClickBehaviour> buttonMainMenu;
  engine::Weak<engine::Label> labelLoading;
  float spinSpeed = 5;
  engine::Vector3 rotationAxis{0, 0, 1};

  std::function<void()> OnTimeOut;

  static bool LoadingSpinnerIsActive() { return isActive_; }

  void Show();
  void Hide();
  void ToggleShow(bool toggle) { toggle ? Show() : Hide(); }
  void RetryCalled();
  void AbortCalled() { Hide(); }
  void CancelLoadingAndShowMainMenu() { Hide(); }

  bool layerOn() const;
  void OnCloned(const engine::CloneMap& map) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void ToggleLayer(bool on);
  void StopTimeOut();
  engine::Routine TimeOut();

  static inline bool isActive_ = false;
  engine::TweenId fadeInID = 0;
  engine::RoutineRef timeOut_;
};

}  // namespace Skarnvald
