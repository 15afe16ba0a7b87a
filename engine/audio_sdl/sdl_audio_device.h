#pragma once
// The desktop audio device on SDL2_mixer: each sounding source gets a mixer channel of
// its own; a clip's float samples are converted once (per pitch step) to the device's
// format and rate, and played as a chunk, looping when the source loops; the source's
// effective gain is the channel volume. Pitch is a change of playback rate, in steps of
// 1 %. SDL mixes on its own audio thread; every call here is made from the main loop.
// With SDL_AUDIODRIVER=dummy it mixes for real and plays silently.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/media/audio_clip.h"
#include "engine/media/audio_device.h"

struct Mix_Chunk;

namespace engine {

class SdlAudioDevice : public AudioDevice {
 public:
  static constexpr int kChannels = 64;
  static constexpr int kRate = 44100;

  // Opens the audio device; null with `error` set when SDL cannot.
  static std::unique_ptr<SdlAudioDevice> Open(std::string& error);
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  std::string name() const override { return "sdl"; }
  void Start(const AudioSource& source) override;
  void Stop(const AudioSource& source) override;
  void SetGain(const AudioSource& source, float gain) override;

  // Channels sounding now, as SDL_mixer counts them.
  int playingChannels() const;
  std::size_t cachedChunks() const { return chunks_.size(); }

 private:
  struct Chunk {
    std::weak_ptr<const AudioClip> clip;
    std::vector<std::uint8_t> bytes;
    Mix_Chunk* chunk = nullptr;
  };
  SdlAudioDevice() = default;
  Mix_Chunk* ChunkFor(const AudioClipPtr& clip, float pitch);
  void DropUnusedChunks();
  int ChannelOf(const AudioSource& source) const;

  int format_ = 0;
  int deviceChannels_ = 2;
  int rate_ = kRate;
  std::map<std::pair<const AudioClip*, int>, Chunk> chunks_;
  std::vector<const AudioSource*> channelOwner_ = std::vector<const AudioSource*>(kChannels, nullptr);
};

}  // namespace engine
