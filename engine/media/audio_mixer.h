#pragma once
// The audio mixer: named channel groups that sources send into, and exposed parameters
// (volumes in dB) that the game reads and sets by name.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioMixer;

class AudioMixerGroup {
 public:
  AudioMixerGroup(std::string name, const AudioMixer* mixer) : name_(std::move(name)), mixer_(mixer) {}
  const std::string& name() const { return name_; }
  const AudioMixer* audioMixer() const { return mixer_; }

 private:
  std::string name_;
  const AudioMixer* mixer_;
};

class AudioMixer {
 public:
  explicit AudioMixer(std::string name = "Mixer") : name_(std::move(name)) {}
  AudioMixer(const AudioMixer&) = delete;

  const std::string& name() const { return name_; }

  AudioMixerGroup* AddGroup(std::string name);
  AudioMixerGroup* FindGroup(std::string_view name) const;
  const std::vector<std::unique_ptr<AudioMixerGroup>>& groups() const { return groups_; }

  // A parameter exists only once exposed; setting or reading any other name fails.
  void ExposeParameter(std::string name, float initialValue = 0);
  bool SetFloat(std::string_view name, float value);
  bool GetFloat(std::string_view name, float& value) const;

 private:
  std::string name_;
  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
  std::map<std::string, float, std::less<>> parameters_;
};

}  // namespace engine
