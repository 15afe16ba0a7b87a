#pragma once
// A sound as the mixer plays it: a name, a length and, once decoded from a file, its
// samples (32-bit float, interleaved by channel). A clip made from a name and a length
// only (the silent reservation clip, test clips) plays as silence of that length.
// Immutable once made, so one clip is shared by every source that plays it.
//
// A deferred clip is made from a name and a decode step; its samples are decoded on the
// first read of anything but its name, or earlier by Prepare(), whichever thread comes
// first (the other waits), so banks of clips can be made at once and decoded beside the
// main loop. A decode that fails leaves a silent clip of length 0.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class AudioClip {
 public:
  struct Samples {
    int frequency = 0;
    int channels = 0;
    std::vector<float> data;  // frames * channels values
  };
  using Decode = std::function<Samples()>;

  AudioClip(std::string name, float lengthSeconds) : name_(std::move(name)), length_(lengthSeconds) {}
  // Decoded samples: `data` holds frames * channels values.
  AudioClip(std::string name, int frequency, int channels, std::vector<float> data)
      : name_(std::move(name)), frequency_(frequency), channels_(channels), data_(std::move(data)) {
    length_ = LengthOf(frequency_, channels_, data_);
  }
  // Deferred: `decode` runs once, on the thread that first needs the samples.
  AudioClip(std::string name, Decode decode) : name_(std::move(name)), decode_(std::move(decode)) {
    ready_.store(false, std::memory_order_relaxed);
  }
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  float length() const { return Ready().length_; }
  // Sample frames (one value per channel each); 0 without decoded data.
  std::int64_t samples() const {
    const AudioClip& c = Ready();
    return c.channels_ > 0 ? std::int64_t(c.data_.size()) / c.channels_ : 0;
  }
  int frequency() const { return Ready().frequency_; }
  int channels() const { return Ready().channels_; }
  bool hasData() const { return !Ready().data_.empty(); }
  const std::vector<float>& data() const { return Ready().data_; }

  // Decodes a deferred clip now, if no thread has yet; safe from any thread.
  void Prepare() const { Ready(); }
  bool prepared() const { return ready_.load(std::memory_order_acquire); }

 private:
  static float LengthOf(int frequency, int channels, const std::vector<float>& data) {
    return frequency > 0 && channels > 0 ? float(double(std::int64_t(data.size()) / channels) / frequency) : 0.0f;
  }
  const AudioClip& Ready() const {
    if (!ready_.load(std::memory_order_acquire)) DecodeOnce();
    return *this;
  }
  void DecodeOnce() const {
    std::lock_guard<std::mutex> lock(decodeMutex_);
    if (ready_.load(std::memory_order_relaxed)) return;
    Samples samples = decode_ ? decode_() : Samples{};
    frequency_ = samples.frequency;
    channels_ = samples.channels;
    data_ = std::move(samples.data);
    length_ = LengthOf(frequency_, channels_, data_);
    decode_ = nullptr;
    ready_.store(true, std::memory_order_release);
  }

  std::string name_;
  // Written once, before ready_ is set; read only after it is.
  mutable float length_ = 0;
  mutable int frequency_ = 0;
  mutable int channels_ = 0;
  mutable std::vector<float> data_;
  mutable Decode decode_;
  mutable std::mutex decodeMutex_;
  mutable std::atomic<bool> ready_{true};
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
