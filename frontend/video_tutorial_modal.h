#pragma once
// A step-by-step tutorial dialog: each step loops its clip in the dialog's picture, tells
// its header and description in the speech bubble and lights its dot; the arrows page
// through the steps and the next button moves on. On the last step the next button closes
// the dialog, or, during the tutorial (where ordinary hide requests are refused), marks the
// tutorial completed and hands over to whoever listens to OnClose. Main loop.
#include <functional>
#include <string>
#include <vector>

#include "app/pages/modal.h"
#include "engine/core/object.h"
#include "game/helpers/content_address_helper.h"

namespace engine {
class Label;
class Node;
class RawImage;
}  // namespace engine

namespace Skarnvald {

class ButtonClickBehaviour;
class PageElement_SpeechBubble;
class ScrollIndicator;

class VideoTutorial_Modal : public engine::Cloneable<VideoTutorial_Modal, Modal> {
 public:
  static constexpr int START_INDEX = 0;
  static constexpr float PRESS_SCALE = 0.93f;
  static constexpr const char* GET_READY_TEXT = "GET READY TO BATTLE!";

  struct VideoStep {
    ContentAddressHelper::VideoType videoType = ContentAddressHelper::VideoType::LOADING_SPLASH;
    std::string header;
    std::string description;
  };

  // Set in the layout.
  engine::Weak<engine::RawImage> videoTarget;
  engine::Weak<PageElement_SpeechBubble> speechBubble;
  engine::Weak<ButtonClickBehaviour> buttonRightArrow, buttonLeftArrow, nextButton;
  engine::Weak<engine::Node> rightArrow, leftArrow;
  // Holds the step dots; the template dot is cloned once per step.
  engine::Weak<engine::Node> layoutGroup;
  engine::Weak<ScrollIndicator> indicatorTemplate;
  engine::Weak<engine::Node> nextButtonGraphics;
  engine::Weak<engine::Label> nextButtonLabel;
  std::vector<VideoStep> tutorialSteps;

  std::function<void()> OnClose;
  int currentIndex = START_INDEX;

  void Setup();
  void SetupIndicatorArray(int numberOfSteps);
  void UpdateVisuals(int index);
  void SetIndicator(int index, bool toggle);
  void SwitchVideo(int direction);
  void ShowVideo(const VideoStep& step);
  void UpdateDescription(const VideoStep& step);
  void UpdateArrowVisibility(int currentStep);
  void UpdateMainButton(int currentStep);
  // The next button's click.
  void Next();

  int NumberOfSteps() const { return static_cast<int>(tutorialSteps.size()); }
  const std::vector<engine::Weak<ScrollIndicator>>& Indicators() const { return indicators_; }

  void OnHide() override;
  void OnCloned(const engine::CloneMap& map) override;
  static void RegisterComponentType();

 private:
  void PressEffect();
  std::vector<engine::Weak<ScrollIndicator>> indicators_;
};

}  // namespace Skarnvald
