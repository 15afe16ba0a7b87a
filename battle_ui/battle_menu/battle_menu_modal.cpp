/*
 * Drives the menu dialog of a battle: quitting, three volume sliders and a feedback form. Setup
 * wires the buttons and restores the starting view, with the menu shown and the confirmation, form
 * and thanks hidden. Callbacks that may run after the dialog is gone hold it weakly and then do
 * nothing. Confirm and a sent feedback both end by asking ModalManager to hide the dialog, and
 * OnHide stores the volumes.
 */
#include "battle_ui/battle_menu/battle_menu_modal.h"

#include "app/dialogs/menu_quit_question.h"
#include "app/pages/back_logic.h"
#include "app/pages/gui_manager.h"
#include "app/pages/modal_manager.h"
#include "app/startup/game_manager.h"
#include "app/widgets/button_click_behaviour.h"
#include "app/widgets/main_button.h"
#include "app/widgets/page_element_confirmation_dialog.h"
#include "battle/battle_debug_log.h"
#include "battle/battle_engine.h"
#include "battle/battle_manager.h"
#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/core/tween.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "game/helpers/label_setup.h"
#include "game/settings/config.h"
#include "online/api_call_manager.h"
#include "online/api_paths.h"
#include "online/request.h"

namespace Skarnvald {

namespace {

// Wraps a function taking the dialog as a plain callback. The weak reference is captured by value,
// so a button or timer that fires after the dialog's destruction finds nothing to call.
template <typename Fn>
std::function<void()> Bound(engine::Weak<BattleMenu_Modal> self, Fn fn) {
  return [self, fn] { engine::IfAlive(self, fn); };
}

void SetActive(const engine::Weak<engine::Node>& node, bool active) {
  if (engine::Node* n = node.Get()) n->SetActive(active);
}

}  // namespace

// Replaces each reference to a part of the source dialog with the matching part of the clone. A
// reference left out would go on pointing at the source's part, so a new widget field needs a line
// here as well as in RegisterComponentType.
void BattleMenu_Modal::OnCloned(const engine::CloneMap& map) {
  backButton = map.Remap(backButton);
  menuHolder = map.Remap(menuHolder);
  quitButton = map.Remap(quitButton);
  confirmationDialog = map.Remap(confirmationDialog);
  labelGameVersion = map.Remap(labelGameVersion);
  masterSlider = map.Remap(masterSlider);
  musicSlider = map.Remap(musicSlider);
  soundEffectSlider = map.Remap(soundEffectSlider);
  masterSliderLabel = map.Remap(masterSliderLabel);
  musicSliderLabel = map.Remap(musicSliderLabel);
  soundEffectsSliderLabel = map.Remap(soundEffectsSliderLabel);
  debugSendFeedbackObject = map.Remap(debugSendFeedbackObject);
  buttonOpenFeedbackScreen = map.Remap(buttonOpenFeedbackScreen);
  buttonSendFeedback = map.Remap(buttonSendFeedback);
  labelDebugHeader = map.Remap(labelDebugHeader);
  labelDebugDescription = map.Remap(labelDebugDescription);
  debugInputField = map.Remap(debugInputField);
  debugOverlayThanks = map.Remap(debugOverlayThanks);
}

void BattleMenu_Modal::Setup() {
  engine::Weak<BattleMenu_Modal> self(this);
  if (ButtonClickBehaviour* b = backButton.Get()) b->OnButtonClick = [] { BackLogic::GoBack(); };
  if (MainButton* quit = quitButton.Get()) {
    if (quit->node()) quit->node()->SetActive(true);
    quit->Setup("QUIT", MainButtonColorPreset::BLUE_GREY, Bound(self, [](BattleMenu_Modal& m) { m.QuitQuestion(); }));
  }
  if (PageElement_ConfirmationDialog* d = confirmationDialog.Get()) d->Hide();
  SetActive(menuHolder, true);
  // The helper is bound to this dialog again before each use, here and in the three change
  // handlers.
  volumes_.BindTo(*this).Setup();
  ExtensionMethods::Setup(labelGameVersion.Get(), "App Version: " + Config::GetAppVersionString());
  SetupDebugSendFeedback();
}

void BattleMenu_Modal::MasterSliderChange(float number) { volumes_.BindTo(*this).MasterChange(number); }
void BattleMenu_Modal::MusicSliderChange(float number) { volumes_.BindTo(*this).MusicChange(number); }
void BattleMenu_Modal::EffectSliderChange(float number) { volumes_.BindTo(*this).EffectChange(number); }

void BattleMenu_Modal::QuitQuestion() { MenuQuitQuestion::Ask(*this, LEAVE_HEADER, LEAVE_DESCRIPTION); }

void BattleMenu_Modal::CloseConfirmationDialog() { MenuQuitQuestion::BackToMenu(*this); }

void BattleMenu_Modal::Confirm() {
  // The callback is copied to a local first, so it may replace or clear OnQuitConfirm while it
  // runs. It is called before the dialog is hidden.
  if (auto cb = OnQuitConfirm) cb();
  if (ModalManager* modal = GUIManager::Modal()) modal->Hide(false);
}

void BattleMenu_Modal::SetupDebugSendFeedback() {
  SetActive(debugSendFeedbackObject, false);
  SetActive(debugOverlayThanks, false);
  // The engine records round messages in testing mode only.
  const BattleDebugLog* latest = BattleEngine::DebugGetLatestRoundData();
  // The flag tells a missing round message from an empty one. The text is copied, so the report
  // keeps the message that was latest when the dialog was set up, even if further rounds are
  // recorded.
  hasRoundMessage_ = latest != nullptr;
  latestRoundMessage_ = latest ? latest->data : std::string();
  ExtensionMethods::Setup(labelDebugHeader.Get(), "Have you encountered an error?");
  ExtensionMethods::Setup(labelDebugDescription.Get(), "Please write a short description of the problem:");
  engine::Weak<BattleMenu_Modal> self(this);
  if (MainButton* open = buttonOpenFeedbackScreen.Get())
    open->Setup("Send Feedback", MainButtonColorPreset::BLUE_GREY, Bound(self, [](BattleMenu_Modal& m) {
                  // The form takes the menu's place. Nothing here switches back; the next Setup
                  // shows the menu and hides the form again.
                  SetActive(m.menuHolder, false);
                  SetActive(m.debugSendFeedbackObject, true);
                }));
  if (MainButton* send = buttonSendFeedback.Get())
    send->Setup("Send Feedback", MainButtonColorPreset::BLUE_GREY,
                Bound(self, [](BattleMenu_Modal& m) { m.SendFeedback(); }));
}

// A null round message leaves the "report" field out altogether instead of sending it empty, while
// the description is set even when the input is blank.
FieldMap BattleMenu_Modal::FeedbackFields(const std::string& description, const std::string* roundMessage) {
  FieldMap fields;
  fields.Set("description", description);
  if (roundMessage) fields.Set("report", *roundMessage);
  return fields;
}

void BattleMenu_Modal::SendFeedback() {
  const engine::InputField* input = debugInputField.Get();
  const FieldMap fields =
      FeedbackFields(input ? input->text() : std::string(), hasRoundMessage_ ? &latestRoundMessage_ : nullptr);
  // The thanks appear at once, without waiting for the reply.
  SetActive(debugOverlayThanks, true);
  APICallManager* api = APICallManager::Instance();
  // Without an API manager nothing is sent, yet the dialog closes after the same delay as it does
  // after a reply.
  if (!api) {
    DebugPostSendFeedback();
    return;
  }
  engine::Weak<BattleMenu_Modal> self(this);
  // Success or failure alike: the thanks stay a moment, then the dialog goes.
  api->Post(
      fields, APIPaths::USER_REPORT_ERROR,
      [self](const engine::Json&) { engine::IfAlive(self, [](BattleMenu_Modal& m) { m.DebugPostSendFeedback(); }); },
      [self](const std::string&) { engine::IfAlive(self, [](BattleMenu_Modal& m) { m.DebugPostSendFeedback(); }); });
}

void BattleMenu_Modal::DebugPostSendFeedback() {
  engine::Weak<BattleMenu_Modal> self(this);
  engine::Tweens::DelayedCall(this, FEEDBACK_CLOSE_DELAY, [self] {
    // The dialog may have gone during the delay. Hide names no dialog, so without this check it
    // could act on one opened since.
    if (!self.Get()) return;
    if (ModalManager* modal = GUIManager::Modal()) modal->Hide(false);
  });
}

void BattleMenu_Modal::OnHide() {
  // Copied for the same reason as in Confirm: the callback may change OnClose while it runs. The
  // volumes are stored after it, on every hide, whether or not a callback is set.
  if (auto cb = OnClose) cb();
  VolumeSliders::Store();
}

void BattleMenu_Modal::OnDestroy() { volumes_.Stop(); }

void BattleMenu_Modal::RegisterComponentType() {
  using M = BattleMenu_Modal;
  // Comes before Extend, which adds this dialog's fields to the type registered under the same
  // name.
  RegisterModalType<M>("BattleMenu_Modal");
  engine::ComponentRegistry::Instance()
      .Extend<M>("BattleMenu_Modal", "BattleMenu_Modal")
      .Field("backButton", &M::backButton)
      .Field("menuHolder", &M::menuHolder)
      .Field("quitButton", &M::quitButton)
      .Field("confirmationDialog", &M::confirmationDialog)
      .Field("labelGameVersion", &M::labelGameVersion)
      .Field("masterSlider", &M::masterSlider)
      .Field("musicSlider", &M::musicSlider)
      .Field("soundEffectSlider", &M::soundEffectSlider)
      .Field("masterSliderLabel", &M::masterSliderLabel)
      .Field("musicSliderLabel", &M::musicSliderLabel)
      .Field("soundEffectsSliderLabel", &M::soundEffectsSliderLabel)
      .Field("debugSendFeedbackObject", &M::debugSendFeedbackObject)
      .Field("buttonOpenFeedbackScreen", &M::buttonOpenFeedbackScreen)
      .Field("buttonSendFeedback", &M::buttonSendFeedback)
      .Field("labelDebugHeader", &M::labelDebugHeader)
      .Field("labelDebugDescription", &M::labelDebugDescription)
      .Field("debugInputField", &M::debugInputField)
      .Field("debugOverlayThanks", &M::debugOverlayThanks);
}

}  // namespace Skarnvald
