/*
 * Runs the settings dialog: Setup wires the back button, the quit button and the sliders, and
 * their handlers lead back into the dialog's methods or into `volumes_`. The quit button swaps the
 * menu for the confirmation panel; confirming there ends in Confirm, while leaving it restores the
 * menu, from which going back ends in Cancel. Setup has to run before the dialog is used, and may
 * run again on the same dialog to reset it.
 */
#include "app/dialogs/settings_menu_modal.h"

#include "app/dialogs/generic_confirm_modal.h"
#include "app/dialogs/menu_quit_question.h"
#include "app/pages/back_logic.h"
#include "app/pages/gui_manager.h"
#include "app/pages/modal_manager.h"
#include "app/widgets/button_click_behaviour.h"
#include "app/widgets/main_button.h"
#include "app/widgets/page_element_confirmation_dialog.h"
#include "battle/battle_engine.h"
#include "battle/battle_manager.h"
#include "engine/core/node.h"
#include "engine/core/tween.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "game/helpers/label_setup.h"
#include "game/settings/config.h"

namespace Skarnvald {

namespace {

// Button and back handlers can still be held elsewhere when the dialog is gone. Capturing a weak
// reference instead of `this` turns such a late call into nothing.
template <typename Fn>
std::function<void()> Bound(engine::Weak<SettingsMenu_Modal> self, Fn fn) {
  return [self, fn] { engine::IfAlive(self, fn); };
}

}  // namespace

// Passes each layout reference through the map so the copy uses its own widgets, not those of its
// source. A new layout field needs a line here and one in RegisterComponentType.
void SettingsMenu_Modal::OnCloned(const engine::CloneMap& map) {
  backButton = map.Remap(backButton);
  quitButton = map.Remap(quitButton);
  menuHolder = map.Remap(menuHolder);
  confirmationDialog = map.Remap(confirmationDialog);
  masterSlider = map.Remap(masterSlider);
  musicSlider = map.Remap(musicSlider);
  soundEffectSlider = map.Remap(soundEffectSlider);
  masterSliderLabel = map.Remap(masterSliderLabel);
  musicSliderLabel = map.Remap(musicSliderLabel);
  soundEffectsSliderLabel = map.Remap(soundEffectsSliderLabel);
  labelGameVersion = map.Remap(labelGameVersion);
  // A copy listens to nothing yet (its subscriptions start empty).
}

std::string SettingsMenu_Modal::SliderText(const std::string& prefix, float number) {
  return VolumeSliders::SliderText(prefix, number);
}

void SettingsMenu_Modal::Setup() {
  engine::Weak<SettingsMenu_Modal> self(this);
  BackLogic::AddInterception(Bound(self, [](SettingsMenu_Modal& m) { m.Cancel(); }), BackLogic::InterceptType::MODAL);
  if (ButtonClickBehaviour* b = backButton.Get())
    b->OnButtonClick = Bound(self, [](SettingsMenu_Modal& m) { m.Cancel(); });

  if (MainButton* quit = quitButton.Get()) {
    // The quit question may have hidden this button during a match's set-up, and returning to the
    // menu does not show it again. Only Setup does.
    if (quit->node()) quit->node()->SetActive(true);
    quit->Setup("QUIT", MainButtonColorPreset::BLUE_GREY, Bound(self, [](SettingsMenu_Modal& m) { m.QuitQuestion(); }));
  }
  if (PageElement_ConfirmationDialog* d = confirmationDialog.Get()) d->Hide();
  if (engine::Node* holder = menuHolder.Get()) holder->SetActive(true);

  // Binding comes first because the sliders and labels are reached through it.
  volumes_.BindTo(*this).Setup();

  ExtensionMethods::Setup(labelGameVersion.Get(), "App Version: " + Config::GetAppVersionString());
}

void SettingsMenu_Modal::OnDestroy() { volumes_.Stop(); }

// For callers outside the sliders: a drag goes straight to `volumes_` through its own
// subscriptions and does not pass through these three.
void SettingsMenu_Modal::MasterSliderChange(float number) { volumes_.BindTo(*this).MasterChange(number); }
void SettingsMenu_Modal::MusicSliderChange(float number) { volumes_.BindTo(*this).MusicChange(number); }
void SettingsMenu_Modal::EffectSliderChange(float number) { volumes_.BindTo(*this).EffectChange(number); }

// Ask adds its back interception after the one from Setup, so the first back closes the question
// and the next one cancels the dialog.
void SettingsMenu_Modal::QuitQuestion() {
  MenuQuitQuestion::Ask(*this, GenericConfirm_Modal::HEADER, GenericConfirm_Modal::DESCRIPTION);
}

void SettingsMenu_Modal::CloseConfirmationDialog() { MenuQuitQuestion::BackToMenu(*this); }

void SettingsMenu_Modal::Cancel() {
  VolumeSliders::Store();
  // Runs a copy of the handler, so the handler may replace or clear OnClose while it is running.
  if (auto cb = OnClose) cb();
  if (ModalManager* modal = GUIManager::Modal()) modal->Hide(false);
}

// Does not store the volumes itself; that is left to OnHide when the dialog goes away.
void SettingsMenu_Modal::Confirm() {
  if (auto cb = OnQuitConfirm) cb();
  if (ModalManager* modal = GUIManager::Modal()) modal->Hide(false);
}

// Covers the closings that bypass Cancel, such as being replaced by another dialog. After Cancel
// it merely stores the same levels again.
void SettingsMenu_Modal::OnHide() { VolumeSliders::Store(); }

void SettingsMenu_Modal::SetMutedGraphicsToggle(engine::Node* graphicsObject, bool toggle, bool doAnimate) {
  if (!graphicsObject) return;
  const engine::Vector3 to{toggle ? 1.0f : 0.0f, 1.0f, 1.0f};
  if (doAnimate) {
    // The tween starts from the present width, so a toggle at x 0.4 grows from 0.4 to 1 or shrinks
    // from 0.4 to 0. Height and depth are set to 1 at once.
    graphicsObject->SetLocalScale({graphicsObject->localScale().x, 1.0f, 1.0f});
    engine::Tweens::Scale(graphicsObject, to, MUTED_GRAPHICS_TWEEN_TIME);
  } else {
    graphicsObject->SetLocalScale(to);
  }
}

void SettingsMenu_Modal::RegisterComponentType() {
  RegisterModalType<SettingsMenu_Modal>("SettingsMenu_Modal");
  engine::ComponentRegistry::Instance()
      .Extend<SettingsMenu_Modal>("SettingsMenu_Modal", "SettingsMenu_Modal")
      .Field("backButton", &SettingsMenu_Modal::backButton)
      .Field("quitButton", &SettingsMenu_Modal::quitButton)
      .Field("menuHolder", &SettingsMenu_Modal::menuHolder)
      .Field("confirmationDialog", &SettingsMenu_Modal::confirmationDialog)
      .Field("masterSlider", &SettingsMenu_Modal::masterSlider)
      .Field("musicSlider", &SettingsMenu_Modal::musicSlider)
      .Field("soundEffectSlider", &SettingsMenu_Modal::soundEffectSlider)
      .Field("masterSliderLabel", &SettingsMenu_Modal::masterSliderLabel)
      .Field("musicSliderLabel", &SettingsMenu_Modal::musicSliderLabel)
      .Field("soundEffectsSliderLabel", &SettingsMenu_Modal::soundEffectsSliderLabel)
      .Field("labelGameVersion", &SettingsMenu_Modal::labelGameVersion);
}

}  // namespace Skarnvald
