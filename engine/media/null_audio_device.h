#pragma once
// The headless audio device: plays nothing and records every start (clip, gain, pitch,
// loop, time on the world's unscaled clock), so tests see what would have sounded. How
// many sources sound right now follows the starts and stops.
#include <set>
#include <string>
#include <vector>

#include "engine/media/audio_device.h"

namespace engine {

class NullAudioDevice : public AudioDevice {
 public:
  struct Played {
    std::string clip;
    float gain = 0;
    float pitch = 1;
    bool loop = false;
    double time = 0;
  };

  std::string name() const override { return "null"; }
  void Start(const AudioSource& source) override;
  void Stop(const AudioSource& source) override;
  void SetGain(const AudioSource&, float) override { ++gainChanges_; }

  const std::vector<Played>& played() const { return played_; }
  int soundingCount() const { return int(sounding_.size()); }
  int gainChanges() const { return gainChanges_; }
  void Clear() { played_.clear(); }

 private:
  std::vector<Played> played_;
  std::set<const AudioSource*> sounding_;
  int gainChanges_ = 0;
};

}  // namespace engine
