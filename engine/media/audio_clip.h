#pragma once
// A sound as the mixer plays it: a name, a length and, once decoded from a file, its
// samples (32-bit float, interleaved by channel). A clip made from a name and a length
// only (the silent reservation clip, test clips) plays as silence of that length.
// Immutable once made, so one clip is shared by every source that plays it.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class AudioClip {
 public:
  AudioClip(std::string name, float lengthSeconds) : name_(std::move(name)), length_(lengthSeconds) {}
  // Decoded samples: `data` holds frames * channels values.
  AudioClip(std::string name, int frequency, int channels, std::vector<float> data)
      : name_(std::move(name)), frequency_(frequency), channels_(channels), data_(std::move(data)) {
    length_ = frequency_ > 0 && channels_ > 0 ? float(double(samples()) / frequency_) : 0.0f;
  }

  const std::string& name() const { return name_; }
  float length() const { return length_; }
  // Sample frames (one value per channel each); 0 without decoded data.
  std::int64_t samples() const { return channels_ > 0 ? std::int64_t(data_.size()) / channels_ : 0; }
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  bool hasData() const { return !data_.empty(); }
  const std::vector<float>& data() const { return data_; }

 private:
  std::string name_;
  float length_;
  int frequency_ = 0;
  int channels_ = 0;
  std::vector<float> data_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
