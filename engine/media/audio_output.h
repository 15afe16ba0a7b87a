#pragma once
// The world's sound output: the device every audio source sounds through (a
// NullAudioDevice unless a backend set another) and the list of sources sounding now.
// Sources report their starts and stops; once per frame, after everything that moves a
// volume ran (render phase), the effective gain of each sounding source is pushed to the
// device when it changed. A source that is disabled or destroyed stops sounding.
// One per world (World::Service); main loop only.
#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/world.h"
#include "engine/media/audio_device.h"
#include "engine/media/null_audio_device.h"

namespace engine {

class AudioSource;

class AudioOutput : public WorldService {
 public:
  explicit AudioOutput(World& world);
  ~AudioOutput() override;
  AudioOutput(const AudioOutput&) = delete;

  static AudioOutput& Of(World& world) { return world.Service<AudioOutput>(); }
  // The output of the current world; null without one.
  static AudioOutput* Current() { return World::Current() ? &Of(*World::Current()) : nullptr; }
  // The output of the current world when it has been made; never makes one.
  static AudioOutput* Existing() { return World::Current() ? World::Current()->FindService<AudioOutput>() : nullptr; }

  AudioDevice& device() { return *device_; }
  // Replaces the device; what sounds on the old one stops and starts again on the new one.
  // Null puts back a recording NullAudioDevice.
  void SetDevice(std::unique_ptr<AudioDevice> device);
  // The recording device when it is the one in use, else null.
  NullAudioDevice* nullDevice() { return dynamic_cast<NullAudioDevice*>(device_.get()); }

  // --- called by AudioSource
  void Started(const AudioSource& source);
  void Stopped(const AudioSource& source);
  int soundingCount() const { return int(sounding_.size()); }

  void OnComponentDeactivated(Component& component) override;
  void OnObjectDestroyed(Object& object) override;

 private:
  struct Sounding {
    const AudioSource* source;
    float gain;
  };
  void SyncGains();

  World& world_;
  Subscription hook_;
  std::unique_ptr<AudioDevice> device_;
  std::vector<Sounding> sounding_;
};

}  // namespace engine
