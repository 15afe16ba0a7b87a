#pragma once
// The audio mixer: named channel groups that sources send into, and exposed parameters
// (volumes in dB) that the game reads and sets by name. A group may send into a parent
// group and may be attenuated by one exposed parameter; a source's gain after the mixer
// is the product of the linear gains of its group and every group above it, so a group
// at kSilenceDecibels silences everything that feeds it and nothing else.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioMixer;

class AudioMixerGroup {
 public:
  AudioMixerGroup(std::string name, const AudioMixer* mixer, AudioMixerGroup* parent = nullptr,
                  std::string volumeParameter = {})
      : name_(std::move(name)), mixer_(mixer), parent_(parent), volumeParameter_(std::move(volumeParameter)) {}
  const std::string& name() const { return name_; }
  const AudioMixer* audioMixer() const { return mixer_; }
  // Where this group sends its sound; null: the output.
  AudioMixerGroup* parent() const { return parent_; }
  // The exposed parameter that sets this group's level; empty: always 0 dB.
  const std::string& volumeParameter() const { return volumeParameter_; }
  // The linear gain of this group and every group above it.
  float ChainGain() const;

 private:
  std::string name_;
  const AudioMixer* mixer_;
  AudioMixerGroup* parent_;
  std::string volumeParameter_;
};

class AudioMixer {
 public:
  // The level at and below which a group is silent (not the logarithm of zero).
  static constexpr float kSilenceDecibels = -80.0f;
  // 20 * log10(gain), floored at kSilenceDecibels; 0 or less is silence.
  static float LinearToDecibel(float gain);
  // 10^(dB / 20); silence (0) at or below kSilenceDecibels.
  static float DecibelToLinear(float dB);

  explicit AudioMixer(std::string name = "Mixer") : name_(std::move(name)) {}
  AudioMixer(const AudioMixer&) = delete;

  const std::string& name() const { return name_; }

  // `parent` must be a group of this mixer (or null).
  AudioMixerGroup* AddGroup(std::string name, AudioMixerGroup* parent = nullptr, std::string volumeParameter = {});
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
