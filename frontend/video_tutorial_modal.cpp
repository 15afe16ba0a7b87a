/*
 * Drives a paged dialog from one index: currentIndex picks an entry of tutorialSteps, and the
 * clip, text, arrows, button label and lit dot follow from it. Setup needs the layout references
 * and the steps in place, since it wires the clicks, builds a dot per step and shows the first
 * one. Clicks then go through SwitchVideo, which moves the index and the dot before UpdateVisuals
 * refreshes the rest. Widgets sit behind weak references that are looked up at each use, so an
 * absent part is skipped.
 */
#include "frontend/video_tutorial_modal.h"

#include <algorithm>

#include "app/media/video_player_controller.h"
#include "app/pages/gui_manager.h"
#include "app/pages/modal_manager.h"
#include "app/startup/game_manager.h"
#include "app/widgets/button_click_behaviour.h"
#include "app/widgets/page_element_speech_bubble.h"
#include "app/widgets/scroll_indicator.h"
#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/core/tween.h"
#include "engine/ui/label.h"
#include "engine/ui/raw_image.h"
#include "game/helpers/util.h"
#include "online/data_manager.h"
#include "text/translated_term.h"

namespace Skarnvald {

// References copied from the template still point into the template, and the map turns them into
// the clone's own parts. A reference added to the layout needs a line here as well.
void VideoTutorial_Modal::OnCloned(const engine::CloneMap& map) {
  videoTarget = map.Remap(videoTarget);
  speechBubble = map.Remap(speechBubble);
  buttonRightArrow = map.Remap(buttonRightArrow);
  buttonLeftArrow = map.Remap(buttonLeftArrow);
  nextButton = map.Remap(nextButton);
  rightArrow = map.Remap(rightArrow);
  leftArrow = map.Remap(leftArrow);
  layoutGroup = map.Remap(layoutGroup);
  indicatorTemplate = map.Remap(indicatorTemplate);
  nextButtonGraphics = map.Remap(nextButtonGraphics);
  nextButtonLabel = map.Remap(nextButtonLabel);
}

void VideoTutorial_Modal::Setup() {
  currentIndex = START_INDEX;
  // The handlers are stored in the buttons and run later, so they hold the dialog weakly and do
  // nothing once it is gone.
  engine::Weak<VideoTutorial_Modal> self(this);
  auto on = [self](auto fn) { return [self, fn] { engine::IfAlive(self, fn); }; };
  if (ButtonClickBehaviour* b = buttonRightArrow.Get())
    b->OnButtonClick = on([](VideoTutorial_Modal& m) { m.SwitchVideo(1); });
  if (ButtonClickBehaviour* b = buttonLeftArrow.Get())
    b->OnButtonClick = on([](VideoTutorial_Modal& m) { m.SwitchVideo(-1); });
  if (ButtonClickBehaviour* b = nextButton.Get()) b->OnButtonClick = on([](VideoTutorial_Modal& m) { m.Next(); });
  // The dots have to exist before one can be lit, because SetIndicator ignores an index beyond the
  // row.
  SetupIndicatorArray(NumberOfSteps());
  SetIndicator(currentIndex, true);
  UpdateVisuals(currentIndex);
  if (GameManager::IsInTutorialMode())
    if (ModalManager* modals = GUIManager::Modal()) modals->BlockHide(true);
}

void VideoTutorial_Modal::SetupIndicatorArray(int numberOfSteps) {
  for (auto& dot : indicators_)
    if (ScrollIndicator* d = dot.Get()) engine::Destroy(d->node());
  indicators_.clear();
  ScrollIndicator* source = indicatorTemplate.Get();
  engine::Node* holder = layoutGroup.Get();
  if (!source || !holder) {
    if (numberOfSteps > 0) Util::LogError("VideoTutorial_Modal: no step dot or dot holder in the layout");
    return;
  }
  source->node()->SetActive(false);
  for (int i = 0; i < numberOfSteps; ++i) {
    engine::Node* made = engine::Node::Instantiate(*source->node(), holder);
    made->SetName("Step Dot " + std::to_string(i));
    made->SetActive(true);
    ScrollIndicator* dot = made->GetComponent<ScrollIndicator>();
    if (dot) dot->Toggle(false);
    // A clone without the component is stored as null all the same, so that entry i keeps
    // belonging to step i.
    indicators_.push_back(dot);
  }
}

void VideoTutorial_Modal::UpdateVisuals(int index) {
  if (index < 0 || index >= NumberOfSteps()) return;
  const VideoStep& step = tutorialSteps[static_cast<std::size_t>(index)];
  ShowVideo(step);
  UpdateDescription(step);
  UpdateArrowVisibility(index);
  UpdateMainButton(index);
}

void VideoTutorial_Modal::SetIndicator(int index, bool toggle) {
  if (index < 0 || index >= static_cast<int>(indicators_.size())) return;
  if (ScrollIndicator* dot = indicators_[static_cast<std::size_t>(index)].Get()) dot->Toggle(toggle);
}

void VideoTutorial_Modal::SwitchVideo(int direction) {
  if (NumberOfSteps() == 0) return;
  SetIndicator(currentIndex, false);
  // The old dot goes out before the index moves. With three steps, 2 + 1 gives 3 and is clamped to
  // 2, so paging past an end shows the same step again. The early return keeps the upper bound
  // from falling to -1, below the lower one, which std::clamp does not allow.
  currentIndex = std::clamp(currentIndex + direction, 0, NumberOfSteps() - 1);
  SetIndicator(currentIndex, true);
  UpdateVisuals(currentIndex);
}

void VideoTutorial_Modal::ShowVideo(const VideoStep& step) {
  VideoPlayerController* video = GUIManager::Video();
  if (!video) return;
  VideoPlayerController::PlaybackSettings settings;
  settings.Type = step.videoType;
  // OnHide recognises this playback by its target and by not being full screen, so these settings
  // and that test must change together.
  settings.CustomTarget = videoTarget;
  settings.IsFullscreen = false;
  settings.Loop = true;
  video->Play(settings);
}

void VideoTutorial_Modal::UpdateDescription(const VideoStep& step) {
  if (PageElement_SpeechBubble* bubble = speechBubble.Get()) bubble->SetText(step.header, step.description);
}

void VideoTutorial_Modal::UpdateArrowVisibility(int currentStep) {
  if (engine::Node* n = rightArrow.Get()) n->SetActive(currentStep < NumberOfSteps() - 1);
  if (engine::Node* n = leftArrow.Get()) n->SetActive(currentStep > 0);
}

void VideoTutorial_Modal::UpdateMainButton(int currentStep) {
  engine::Label* label = nextButtonLabel.Get();
  if (!label) return;
  label->SetText(currentStep >= NumberOfSteps() - 1 ? TranslatedTerm::Common::GotIt() : TranslatedTerm::Common::Next());
}

void VideoTutorial_Modal::Next() {
  if (currentIndex < NumberOfSteps() - 1) {
    SwitchVideo(1);
  } else if (GameManager::IsInTutorialMode()) {
    if (OnClose) {
      // Calling a copy keeps the function alive if the listener clears or replaces OnClose while
      // it runs. The completed flag is set only afterwards.
      auto onClose = OnClose;
      onClose();
    }
    if (PageElement_SpeechBubble* bubble = speechBubble.Get()) bubble->SetText(GET_READY_TEXT, "");
    if (ButtonClickBehaviour* b = nextButton.Get()) b->node()->SetActive(false);
    DataManager::TutorialIsCompleted(true);
  } else if (ModalManager* modals = GUIManager::Modal()) {
    // The argument true closes the dialog even where hiding is blocked.
    modals->Hide(true);
  }
  PressEffect();
}

// Shrinks the graphics to 0.93 in 0.1 s, then brings them back to full size in 0.05 s. The node is
// held weakly because it may be destroyed before the first tween ends.
void VideoTutorial_Modal::PressEffect() {
  engine::Node* graphics = nextButtonGraphics.Get();
  if (!graphics) return;
  engine::Weak<engine::Node> target(graphics);
  engine::Tweens::Scale(graphics, {PRESS_SCALE, PRESS_SCALE, PRESS_SCALE}, 0.1f)
      .SetEase(engine::Ease::OutCirc)
      .OnComplete([target] {
        if (engine::Node* n = target.Get()) engine::Tweens::Scale(n, {1, 1, 1}, 0.05f);
      });
}

void VideoTutorial_Modal::OnHide() {
  // The looping clip belongs to this dialog's picture; it must not play on behind the page.
  VideoPlayerController* video = GUIManager::Video();
  // The controller is shared, so a clip that something else has started since is left running.
  if (video && video->CurrentPlaybackSettings.CustomTarget == videoTarget &&
      !video->CurrentPlaybackSettings.IsFullscreen)
    video->Stop();
}

namespace {

// The old list is dropped only once the value is known to be an array. Reading stops at the first
// entry that is not an object, and the steps before it stay in the list.
void ReadSteps(VideoTutorial_Modal& m, const engine::Json& v, engine::FieldContext& ctx) {
  if (!v.IsArray()) return ctx.Fail("tutorialSteps takes an array of {videoType, header, description}");
  m.tutorialSteps.clear();
  for (const engine::Json& e : v.Elements()) {
    if (!e.IsObject()) return ctx.Fail("a tutorial step is an object {videoType, header, description}");
    VideoTutorial_Modal::VideoStep step;
    engine::FieldCodec<ContentAddressHelper::VideoType>::Read(e["videoType"], step.videoType, ctx);
    step.header = e["header"].GetString();
    step.description = e["description"].GetString();
    m.tutorialSteps.push_back(std::move(step));
  }
}

}  // namespace

void VideoTutorial_Modal::RegisterComponentType() {
  RegisterModalType<VideoTutorial_Modal>("VideoTutorial_Modal");
  engine::ComponentRegistry::Instance()
      .Extend<VideoTutorial_Modal>("VideoTutorial_Modal", "VideoTutorial_Modal")
      .Field("videoTarget", &VideoTutorial_Modal::videoTarget)
      .Field("speechBubble", &VideoTutorial_Modal::speechBubble)
      .Field("buttonRightArrow", &VideoTutorial_Modal::buttonRightArrow)
      .Field("buttonLeftArrow", &VideoTutorial_Modal::buttonLeftArrow)
      .Field("nextButton", &VideoTutorial_Modal::nextButton)
      .Field("rightArrow", &VideoTutorial_Modal::rightArrow)
      .Field("leftArrow", &VideoTutorial_Modal::leftArrow)
      .Field("layoutGroup", &VideoTutorial_Modal::layoutGroup)
      .Field("indicatorTemplate", &VideoTutorial_Modal::indicatorTemplate)
      .Field("nextButtonGraphics", &VideoTutorial_Modal::nextButtonGraphics)
      .Field("nextButtonLabel", &VideoTutorial_Modal::nextButtonLabel)
      .Custom("tutorialSteps", ReadSteps);
}

}  // namespace Skarnvald
