/*
 * Links three volume sliders and their labels to the audio manager, whose live mixer levels are
 * the shared state. Setup turns the mixer's decibels into slider positions and then listens; a
 * moved slider updates its label and the mixer at once. Store writes the mixer's decibels to the
 * preferences and does not need the sliders.
 */
#include "app/dialogs/volume_sliders.h"

#include <cmath>

#include "app/media/audio_manager.h"
#include "engine/data/prefs.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "game/helpers/label_setup.h"

namespace Skarnvald {

// Rounds to the nearest percent: 0.256 gives 26. The prefix brings its own separator, as in
// "Master: ".
std::string VolumeSliders::SliderText(const std::string& prefix, float number) {
  return prefix + std::to_string(std::lround(number * 100.0f));
}

void VolumeSliders::Setup() {
  AudioManager* audio = AudioManager::Instance();
  // Without an audio manager the sliders stand at full volume.
  const float masterLevel = audio ? AudioManager::DecibelToLinear(audio->GetMasterVolumen()) : 1.0f;
  const float musicLevel = audio ? AudioManager::DecibelToLinear(audio->GetMusicVolumen()) : 1.0f;
  const float effectsLevel = audio ? AudioManager::DecibelToLinear(audio->GetEffectsVolumen()) : 1.0f;
  // Drops the old subscriptions before new ones are made. The values are then set without
  // notifying, so opening the dialog does not write to the mixer.
  Stop();
  if (engine::Slider* s = master.Get()) s->SetValueWithoutNotify(masterLevel);
  if (engine::Slider* s = music.Get()) s->SetValueWithoutNotify(musicLevel);
  if (engine::Slider* s = effects.Get()) s->SetValueWithoutNotify(effectsLevel);
  ExtensionMethods::Setup(masterLabel.Get(), SliderText("Master: ", masterLevel));
  ExtensionMethods::Setup(musicLabel.Get(), SliderText("Music: ", musicLevel));
  ExtensionMethods::Setup(effectsLabel.Get(), SliderText("Sound effects: ", effectsLevel));
  Listen(master.Get(), masterHandle_, &VolumeSliders::MasterChange);
  Listen(music.Get(), musicHandle_, &VolumeSliders::MusicChange);
  Listen(effects.Get(), effectsHandle_, &VolumeSliders::EffectChange);
}

// The handler captures `this`, so the object must stay at its address while it listens.
void VolumeSliders::Listen(engine::Slider* slider, engine::Subscription& handle, void (VolumeSliders::*change)(float)) {
  if (!slider) return;
  // The handle lives in this object, so the handler never outlives it.
  handle = slider->onValueChanged.Add([this, change](float value) { (this->*change)(value); });
}

void VolumeSliders::Stop() {
  masterHandle_.Reset();
  musicHandle_.Reset();
  effectsHandle_.Reset();
}

// Takes the slider position, 0 to 1, although the matching getter returns decibels. The label
// follows even without an audio manager.
void VolumeSliders::MasterChange(float number) {
  ExtensionMethods::Setup(masterLabel.Get(), SliderText("Master: ", number));
  if (AudioManager* audio = AudioManager::Instance()) audio->SetMasterVolume(number);
}

void VolumeSliders::MusicChange(float number) {
  ExtensionMethods::Setup(musicLabel.Get(), SliderText("Music: ", number));
  if (AudioManager* audio = AudioManager::Instance()) audio->SetMusicVolume(number);
}

void VolumeSliders::EffectChange(float number) {
  ExtensionMethods::Setup(effectsLabel.Get(), SliderText("Sound effects: ", number));
  if (AudioManager* audio = AudioManager::Instance()) audio->SetEffectsVolume(number);
}

void VolumeSliders::Store() {
  AudioManager* audio = AudioManager::Instance();
  // Without an audio manager the levels stored earlier stay as they are.
  if (!audio) return;
  engine::Prefs& prefs = engine::Prefs::Default();
  prefs.SetFloat("masterVol", audio->GetMasterVolumen());
  prefs.SetFloat("musicVol", audio->GetMusicVolumen());
  prefs.SetFloat("effectsVol", audio->GetEffectsVolumen());
  prefs.Save();
}

}  // namespace Skarnvald
