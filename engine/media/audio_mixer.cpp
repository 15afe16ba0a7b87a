#include "engine/media/audio_mixer.h"

namespace engine {

AudioMixerGroup* AudioMixer::AddGroup(std::string name) {
  groups_.push_back(std::make_unique<AudioMixerGroup>(std::move(name), this));
  return groups_.back().get();
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
  for (const auto& g : groups_)
    if (g->name() == name) return g.get();
  return nullptr;
}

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
