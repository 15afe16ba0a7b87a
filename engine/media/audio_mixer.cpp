/*
 * Converts between decibels and linear gain and multiplies the levels along a group chain. A group
 * stores only the name of its parameter and looks the value up at each ChainGain call, so a
 * SetFloat shows in the next gain read without notifying groups or sources.
 */
#include "engine/media/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

float AudioMixerGroup::ChainGain() const {
  float gain = 1;
  // Bounded: a parent chain is built by AddGroup, from existing groups only.
  for (const AudioMixerGroup* g = this; g; g = g->parent_) {
    float dB = 0;
    // A group whose parameter is not exposed is treated like one without a parameter: its factor
    // is 1.
    if (!g->volumeParameter_.empty() && g->mixer_ && g->mixer_->GetFloat(g->volumeParameter_, dB))
      gain *= AudioMixer::DecibelToLinear(dB);
  }
  return gain;
}

float AudioMixer::LinearToDecibel(float gain) {
  // The negated test also sends NaN to silence.
  if (!(gain > 0)) return kSilenceDecibels;
  return std::max(kSilenceDecibels, 20.0f * std::log10(gain));
}

float AudioMixer::DecibelToLinear(float dB) { return dB <= kSilenceDecibels ? 0.0f : std::pow(10.0f, dB / 20.0f); }

AudioMixerGroup* AudioMixer::AddGroup(std::string name, AudioMixerGroup* parent, std::string volumeParameter) {
  if (parent && parent->audioMixer() != this) parent = nullptr;
  // Groups are held by pointer, so those handed out earlier stay valid when the vector grows.
  groups_.push_back(std::make_unique<AudioMixerGroup>(std::move(name), this, parent, std::move(volumeParameter)));
  return groups_.back().get();
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
  for (const auto& g : groups_)
    if (g->name() == name) return g.get();
  return nullptr;
}

// Exposing a name again overwrites its current value.
void AudioMixer::ExposeParameter(std::string name, float initialValue) { parameters_[std::move(name)] = initialValue; }

bool AudioMixer::SetFloat(std::string_view name, float value) {
  auto it = parameters_.find(name);
  if (it == parameters_.end()) return false;
  it->second = value;
  return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
  auto it = parameters_.find(name);
  if (it == parameters_.end()) return false;
  value = it->second;
  return true;
}

}  // namespace engine
