#include "app/dialogs/settings_menu_modal.h"

#include <cmath>

#include "app/base/label_setup.h"
#include "app/dialogs/generic_confirm_modal.h"
#include "app/media/audio_manager.h"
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
#include "engine/data/prefs.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "online/base/config.h"

namespace Skarnvald {

namespace {

template <typename Fn>
std::function<void()> Bound(engine::Weak<SettingsMenu_Modal> self, Fn fn) {
  return [self, fn] { engine::IfAlive(self, fn); };
}

float SliderValueOf(float dB) { return AudioManager::DecibelToLinear(dB); }

}  // namespace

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
  return prefix + std::to_string(std::lround(number * 100.0f));
}

void SettingsMenu_Modal::Setup() {
  engine::Weak<SettingsMenu_Modal> self(this);
  BackLogic::AddInterception(Bound(self, [](SettingsMenu_Modal& m) { m.Cancel(); }), BackLogic::InterceptType::MODAL);
  if (ButtonClickBehaviour* b = backButton.Get())
    b->OnButtonClick = Bound(self, [](SettingsMenu_Modal& m) { m.Cancel(); });

  if (MainButton* quit = quitButton.Get()) {
    if (quit->node()) quit->node()->SetActive(true);
    quit->Setup("QUIT", MainButtonColorPreset::BLUE_GREY, Bound(self, [](SettingsMenu_Modal& m) { m.QuitQuestion(); }));
  }
  if (PageElement_ConfirmationDialog* d = confirmationDialog.Get()) d->Hide();
  if (engine::Node* holder = menuHolder.Get()) holder->SetActive(true);

  AudioManager* audio = AudioManager::Instance();
  const float master = audio ? SliderValueOf(audio->GetMasterVolumen()) : 1.0f;
  const float music = audio ? SliderValueOf(audio->GetMusicVolumen()) : 1.0f;
  const float effects = audio ? SliderValueOf(audio->GetEffectsVolumen()) : 1.0f;
  StopListening();
  if (engine::Slider* s = masterSlider.Get()) s->SetValueWithoutNotify(master);
  if (engine::Slider* s = musicSlider.Get()) s->SetValueWithoutNotify(music);
  if (engine::Slider* s = soundEffectSlider.Get()) s->SetValueWithoutNotify(effects);

  ExtensionMethods::Setup(masterSliderLabel.Get(), SliderText("Master: ", master));
  ExtensionMethods::Setup(musicSliderLabel.Get(), SliderText("Music: ", music));
  ExtensionMethods::Setup(soundEffectsSliderLabel.Get(), SliderText("Sound effects: ", effects));
  Listen(masterSlider.Get(), masterHandle_, &SettingsMenu_Modal::MasterSliderChange);
  Listen(musicSlider.Get(), musicHandle_, &SettingsMenu_Modal::MusicSliderChange);
  Listen(soundEffectSlider.Get(), effectsHandle_, &SettingsMenu_Modal::EffectSliderChange);

  ExtensionMethods::Setup(labelGameVersion.Get(), "App Version: " + Config::GetAppVersionString());
}

void SettingsMenu_Modal::Listen(engine::Slider* slider, engine::Subscription& handle,
                                void (SettingsMenu_Modal::*change)(float)) {
  if (!slider) return;
  engine::Weak<SettingsMenu_Modal> self(this);
  handle = slider->onValueChanged.Add([self, change](float value) {
    if (SettingsMenu_Modal* m = self.Get()) (m->*change)(value);
  });
}

void SettingsMenu_Modal::StopListening() {
  masterHandle_.Reset();
  musicHandle_.Reset();
  effectsHandle_.Reset();
}

void SettingsMenu_Modal::OnDestroy() { StopListening(); }

void SettingsMenu_Modal::MasterSliderChange(float number) {
  ExtensionMethods::Setup(masterSliderLabel.Get(), SliderText("Master: ", number));
  if (AudioManager* audio = AudioManager::Instance()) audio->SetMasterVolume(number);
}

void SettingsMenu_Modal::MusicSliderChange(float number) {
  ExtensionMethods::Setup(musicSliderLabel.Get(), SliderText("Music: ", number));
  if (AudioManager* audio = AudioManager::Instance()) audio->SetMusicVolume(number);
}

void SettingsMenu_Modal::EffectSliderChange(float number) {
  ExtensionMethods::Setup(soundEffectsSliderLabel.Get(), SliderText("Sound effects: ", number));
  if (AudioManager* audio = AudioManager::Instance()) audio->SetEffectsVolume(number);
}

void SettingsMenu_Modal::QuitQuestion() {
  if (engine::Node* holder = menuHolder.Get()) holder->SetActive(false);
  if (BattleEngine* engine = BattleManager::Engine(); engine && engine->CurrentState() == BattleEngine::State::INIT)
    if (MainButton* quit = quitButton.Get(); quit && quit->node()) quit->node()->SetActive(false);
  engine::Weak<SettingsMenu_Modal> self(this);
  if (PageElement_ConfirmationDialog* dialog = confirmationDialog.Get()) {
    dialog->Show(GenericConfirm_Modal::HEADER, GenericConfirm_Modal::DESCRIPTION);
    dialog->OnConfirm = Bound(self, [](SettingsMenu_Modal& m) { m.Confirm(); });
    dialog->OnCancel = [] { BackLogic::GoBack(); };
    dialog->OnClose = [] { BackLogic::GoBack(); };
  }
  BackLogic::AddInterception(Bound(self, [](SettingsMenu_Modal& m) { m.CloseConfirmationDialog(); }),
                             BackLogic::InterceptType::MODAL);
}

void SettingsMenu_Modal::CloseConfirmationDialog() {
  if (PageElement_ConfirmationDialog* d = confirmationDialog.Get()) d->Hide();
  if (engine::Node* holder = menuHolder.Get()) holder->SetActive(true);
}

void SettingsMenu_Modal::Cancel() {
  StoreVolumes();
  if (auto cb = OnClose) cb();
  if (ModalManager* modal = GUIManager::Modal()) modal->Hide(false);
}

void SettingsMenu_Modal::Confirm() {
  if (auto cb = OnQuitConfirm) cb();
  if (ModalManager* modal = GUIManager::Modal()) modal->Hide(false);
}

void SettingsMenu_Modal::OnHide() { StoreVolumes(); }

void SettingsMenu_Modal::StoreVolumes() {
  AudioManager* audio = AudioManager::Instance();
  if (!audio) return;
  engine::Prefs& prefs = engine::Prefs::Default();
  prefs.SetFloat("masterVol", audio->GetMasterVolumen());
  prefs.SetFloat("musicVol", audio->GetMusicVolumen());
  prefs.SetFloat("effectsVol", audio->GetEffectsVolumen());
  prefs.Save();
}

void SettingsMenu_Modal::SetMutedGraphicsToggle(engine::Node* graphicsObject, bool toggle, bool doAnimate) {
  if (!graphicsObject) return;
  const engine::Vector3 to{toggle ? 1.0f : 0.0f, 1.0f, 1.0f};
  if (doAnimate) {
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
