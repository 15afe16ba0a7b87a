#pragma once
// The in-match menu the battle page opens on the back key: three volume sliders, the
// application version, a quit button that asks before the match is left, and a short
// error report sent to the server. Whenever it hides, by any path, it raises OnClose and
// stores the volumes.
#include <functional>
#include <string>

#include "app/dialogs/volume_sliders.h"
#include "app/pages/modal.h"
#include "engine/core/object.h"

namespace engine {
class InputField;
class Label;
class Node;
class Slider;
}  // namespace engine

namespace Skarnvald {

class ButtonClickBehaviour;
class FieldMap;
class MainButton;
class PageElement_ConfirmationDialog;

class BattleMenu_Modal : public engine::Cloneable<BattleMenu_Modal, Modal> {
 public:
  static constexpr const char* LEAVE_HEADER = "Leave Match?";
  static constexpr const char* LEAVE_DESCRIPTION = "Are you sure you want to leave the match?";
  static constexpr float FEEDBACK_CLOSE_DELAY = 2.0f;

  // Set by the page: leaving confirmed, and the dialog gone.
  std::function<void()> OnQuitConfirm, OnClose;

  // Set in the layout.
  engine::Weak<ButtonClickBehaviour> backButton;
  engine::Weak<engine::Node> menuHolder;
  engine::Weak<MainButton> quitButton;
  engine::Weak<PageElement_ConfirmationDialog> confirmationDialog;
  engine::Weak<engine::Label> labelGameVersion;
  engine::Weak<engine::Slider> masterSlider, musicSlider, soundEffectSlider;
  engine::Weak<engine::Label> masterSliderLabel, musicSliderLabel, soundEffectsSliderLabel;
  engine::Weak<engine::Node> debugSendFeedbackObject;
  engine::Weak<MainButton> buttonOpenFeedbackScreen, buttonSendFeedback;
  engine::Weak<engine::Label> labelDebugHeader, labelDebugDescription;
  engine::Weak<engine::InputField> debugInputField;
  engine::Weak<engine::Node> debugOverlayThanks;

  void Setup();
  void MasterSliderChange(float number);
  void MusicSliderChange(float number);
  void EffectSliderChange(float number);
  void Confirm();
  void CloseConfirmationDialog();
  void SetupDebugSendFeedback();
  void DebugPostSendFeedback();

  // The report's form: "description", and "report" when a round message was recorded.
  static FieldMap FeedbackFields(const std::string& description, const std::string* roundMessage);

  void OnCloned(const engine::CloneMap& map) override;
  static void RegisterComponentType();

 protected:
  void OnHide() override;
  void OnDestroy() override;

 private:
  void QuitQuestion();
  void SendFeedback();

  VolumeSliders volumes_;
  std::string latestRoundMessage_;
  bool hasRoundMessage_ = false;
};

}  // namespace Skarnvald
