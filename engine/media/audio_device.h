#pragma once
// Where sources sound: the output the audio output service drives. The source model keeps
// play time and decides when a clip starts, loops and ends; a device only follows it.
// NullAudioDevice (the default, headless) records what played; a desktop backend mixes
// the clips' samples into the sound card. Main loop only; a device owns whatever threads
// its library runs.
#include <string>

namespace engine {

class AudioSource;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // A short name for logs ("null", "sdl").
  virtual std::string name() const = 0;
  // The source starts its clip from the beginning, with its pitch, loop and effective gain.
  virtual void Start(const AudioSource& source) = 0;
  // The source stopped (or ended, or went away); a source that is not sounding is a no-op.
  virtual void Stop(const AudioSource& source) = 0;
  // The source's effective gain changed while it plays.
  virtual void SetGain(const AudioSource& source, float gain) = 0;
};

}  // namespace engine
