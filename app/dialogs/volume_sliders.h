#pragma once
// The three volume sliders of the settings and battle menus: set from the mixer's levels
// when the dialog is set up, they change the mixer live and caption themselves in percent.
// `Store` writes the mixer's levels (dB) to the preferences.
#include <string>

#include "engine/core/event.h"
#include "engine/core/object.h"

namespace engine {
class Label;
class Slider;
}  // namespace engine

namespace Skarnvald {

class VolumeSliders {
 public:
  engine::Weak<engine::Slider> master, music, effects;
  engine::Weak<engine::Label> masterLabel, musicLabel, effectsLabel;

  // Takes a dialog's sliders and captions (its masterSlider ... soundEffectsSliderLabel).
  template <typename Dialog>
  VolumeSliders& BindTo(const Dialog& dialog) {
    master = dialog.masterSlider;
    music = dialog.musicSlider;
    effects = dialog.soundEffectSlider;
    masterLabel = dialog.masterSliderLabel;
    musicLabel = dialog.musicSliderLabel;
    effectsLabel = dialog.soundEffectsSliderLabel;
    return *this;
  }
  // Shows the mixer's levels on the sliders and their captions, then follows the sliders.
  void Setup();
  void Stop();

  void MasterChange(float number);
  void MusicChange(float number);
  void EffectChange(float number);

  // "<prefix>" and the slider value in percent, as a whole number.
  static std::string SliderText(const std::string& prefix, float number);
  // The mixer's three levels (dB) to the preferences keys "masterVol", "musicVol", "effectsVol".
  static void Store();

 private:
  void Listen(engine::Slider* slider, engine::Subscription& handle, void (VolumeSliders::*change)(float));

  engine::Subscription masterHandle_, musicHandle_, effectsHandle_;
};

}  // namespace Skarnvald
