#pragma once
// The settings dialog: master, music and sound-effect volume sliders that change the
// mixer live, the quit question and the application version. Whenever it goes away
// (back, background click, being replaced by another dialog, quitting) it stores the
// live volumes in the preferences.
#include <functional>
#include <string>

#include "app/dialogs/volume_sliders.h"
#include "app/pages/i_settings_menu.h"
#include "app/pages/modal.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace engine {
class Label;
class Node;
class Slider;
}  // namespace engine

namespace Skarnvald {

class ButtonClickBehaviour;
class MainButton;
class PageElement_ConfirmationDialog;

class SettingsMenu_Modal : public engine::Cloneable<SettingsMenu_Modal, Modal>, public ISettingsMenu {
 public:
  static constexpr float MUTED_GRAPHICS_TWEEN_TIME = 0.2f;

  // Set in the layout.
  engine::Weak<ButtonClickBehaviour> backButton;
  engine::Weak<MainButton> quitButton;
  engine::Weak<engine::Node> menuHolder;
  engine::Weak<PageElement_ConfirmationDialog> confirmationDialog;
  engine::Weak<engine::Slider> masterSlider, musicSlider, soundEffectSlider;
  engine::Weak<engine::Label> masterSliderLabel, musicSliderLabel, soundEffectsSliderLabel, labelGameVersion;

  // Single handler slots, filled by the opener.
  std::function<void()> OnQuitConfirm, OnClose;

  // ISettingsMenu
  void Setup() override;
  void SetOnQuitConfirm(std::function<void()> action) override { OnQuitConfirm = std::move(action); }
  void SetOnClose(std::function<void()> action) override { OnClose = std::move(action); }

  void Cancel();
  void Confirm();
  void CloseConfirmationDialog();
  void MasterSliderChange(float number);
  void MusicSliderChange(float number);
  void EffectSliderChange(float number);
  static void SetMutedGraphicsToggle(engine::Node* graphicsObject, bool toggle, bool doAnimate);

  // "<prefix>" and the slider value in percent, as a whole number.
  static std::string SliderText(const std::string& prefix, float number);

  void OnHide() override;
  void OnCloned(const engine::CloneMap& map) override;
  static void RegisterComponentType();

 protected:
  void OnDestroy() override;

 private:
  void QuitQuestion();

  VolumeSliders volumes_;
};

}  // namespace Skarnvald
