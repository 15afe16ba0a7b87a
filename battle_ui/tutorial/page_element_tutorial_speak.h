#pragma once
// The tutorial's narrator: a panel that slides in, reveals a line character by character
// (square brackets in the line mark words shown in white) and then offers a continue
// button. Its 3D model (the catalogue's Lord Bastivar) loads on the first line under the
// model spawn point, drawn by the model camera into the panel's raw image.
#include <functional>
#include <string>
#include <vector>

#include "app/device/render_texture_quality_manager.h"
#include "engine/content/content_store.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/tween.h"

namespace engine {
class Camera;
class CanvasGroup;
class Label;
class Node;
class RawImage;
class RectTransform;
}  // namespace engine

namespace Skarnvald {

class ButtonClickBehaviour;
class TextRevealer;
class Unit;
class UnitController;

class PageElement_TutorialSpeak : public engine::Cloneable<PageElement_TutorialSpeak> {
 public:
  static constexpr float TWEEN_TIME = 0.2f;
  static constexpr engine::Vector2 OPEN_POSITION{0, 0};
  static constexpr engine::Vector2 CLOSED_POSITION{-800, 0};
  static constexpr float ARROW_REST_X = -87.0f;
  static constexpr float ARROW_OUT_X = -77.0f;
  static constexpr float ARROW_SWING_PERIOD = 2.0f;

  engine::Weak<engine::Label> labelDescription;
  engine::Weak<engine::CanvasGroup> speechBubbleCanvasGroup, mainCanvasGroup;
  engine::Weak<TextRevealer> textRevealer;
  engine::Weak<ButtonClickBehaviour> continueButton;
  engine::Weak<engine::Node> continueHolder;
  engine::Weak<engine::Label> continueLabel;
  engine::Weak<engine::RectTransform> arrowContinue;  // swings beside the continue button
  engine::TweenId continueArrowAnimation = 0;         // the repeating swing
  std::function<void()> OnContinueClicked;
  bool isTweening = false;
  bool isVisible = false;

  // The narrator's model.
  engine::Weak<engine::CanvasGroup> canvasGroupRawImage;
  engine::Weak<engine::RawImage> rawImageRenderTexture;
  engine::Weak<engine::Camera> cameraCharacterModel;
  engine::Weak<engine::Node> modelSpawnPoint;
  RenderTextureQualityManager::RequestPtr rtRequestInfo;
  engine::Weak<UnitController> instantiatedUnit;
  engine::ContentHandle<engine::Node*> unitControllerLoadOperationPreviousHandle;
  bool isInitialized = false;

  // The first entrance: a flash of lightning, then the model and the shading appear with a burst.
  engine::Weak<engine::CanvasGroup> lightningCanvasGroup, explosionEffect, backgroundShading;
  static constexpr float INTRO_DELAY = 1.0f;
  static constexpr float LIGHTNING_TIME = 0.4f;

  // Loads the narrator's model (a catalogue without it logs and shows none).
  void Init();
  // Replaces the model shown by the unit's; the old one goes when the new one is there.
  void Set3D(const Unit& unit);
  void Show(const std::string& description);
  // The first line: the model and the shading come in after a flash, then the line.
  void ShowIntro(const std::string& description);
  void Hide();
  // The line with its brackets turned into white spans.
  static std::string MarkUp(const std::string& text);
  void SetText(const std::string& text);
  void ToggleContinueButton(bool toggle);
  void EnableContinueButton() { ToggleContinueButton(true); }

  static void RegisterComponentType();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Slides in from the closed position (or out to it) while fading.
  void NormalEntryAnimation(bool toggle);
  void ActivateFirstTimeEntryAnimation(const std::string& text);
  // After the flash: model, shading and burst fade in and the line starts.
  void RevealModel(const std::string& text);
  // Out over 1.2 s, back over 0.8 s.
  void SwingArrow();
  void StopArrow();
  engine::TweenId moveTween_ = 0, fadeTween_ = 0, arrowTween_ = 0, introCall_ = 0;
  std::vector<engine::TweenId> introTweens_;
};

}  // namespace Skarnvald
