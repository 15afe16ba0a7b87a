/*
 * Plays the sounds of AudioSource objects through SDL_mixer. Start gives up the source's old
 * channel, gets a converted chunk from ChunkFor and enters the source in the first free slot of
 * channelOwner_, whose index is the mixer channel number; Stop and SetGain find that channel again
 * through ChannelOf. Chunks are cached by clip address and pitch step, and point into sample
 * buffers that the cache owns. Open comes first, as the conversion relies on the format, channel
 * count and rate it reads back.
 */
#include "engine/audio_sdl/sdl_audio_device.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/core/log.h"
#include "engine/media/audio_source.h"

namespace engine {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("SDL audio: ") + SDL_GetError();
    return nullptr;
  }
  if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) {
    error = std::string("SDL_mixer: ") + Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
  Uint16 format = 0;
  // The mixer may have opened with other values than those asked for, and ChunkFor must convert to
  // the real ones.
  Mix_QuerySpec(&device->rate_, &format, &device->deviceChannels_);
  device->format_ = format;
  Mix_AllocateChannels(kChannels);
  return device;
}

SdlAudioDevice::~SdlAudioDevice() {
  // Channels halt first because they read the chunks freed next; the sample buffers go last, with
  // the members.
  Mix_HaltChannel(-1);
  for (auto& [key, c] : chunks_) Mix_FreeChunk(c.chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioDevice::ChunkFor(const AudioClipPtr& clip, float pitch) {
  // Pitch 1.1 gives step 110, so a 22050 Hz clip is converted as if recorded at 24255 Hz and lasts
  // 1/1.1 of its time. The clamp keeps pitch within 0.1 to 4.
  const int step = std::clamp(int(std::lround(pitch * 100)), 10, 400);
  auto key = std::make_pair(clip.get(), step);
  auto it = chunks_.find(key);
  // The key holds a bare address, which a new clip can reuse once the old one is gone; the weak
  // pointer tells the two apart.
  if (it != chunks_.end() && it->second.clip.lock() == clip) return it->second.chunk;
  if (it != chunks_.end()) {
    Mix_FreeChunk(it->second.chunk);
    chunks_.erase(it);
  }
  DropUnusedChunks();
  // Playing at pitch p is playing the samples as if recorded at p times their rate.
  const int from = std::max(1, int(std::lround(double(clip->frequency()) * step / 100.0)));
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, Uint8(clip->channels()), from, SDL_AudioFormat(format_),
                        Uint8(deviceChannels_), rate_) < 0) {
    Log::Error("SDL audio: cannot convert clip '" + clip->name() + "': " + SDL_GetError());
    return nullptr;
  }
  Chunk c;
  c.clip = clip;
  const std::size_t bytes = clip->data().size() * sizeof(float);
  // SDL converts in place, so the buffer must have room for len_mult times the source bytes.
  c.bytes.resize(bytes * std::size_t(std::max(1, cvt.len_mult)));
  std::memcpy(c.bytes.data(), clip->data().data(), bytes);
  cvt.buf = c.bytes.data();
  cvt.len = int(bytes);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    Log::Error("SDL audio: cannot convert clip '" + clip->name() + "': " + SDL_GetError());
    return nullptr;
  }
  c.bytes.resize(std::size_t(cvt.needed ? cvt.len_cvt : cvt.len));
  // The chunk only points at these bytes, so they get their final size first; moving the vector
  // into the map keeps their address.
  c.chunk = Mix_QuickLoad_RAW(c.bytes.data(), Uint32(c.bytes.size()));
  if (!c.chunk) {
    Log::Error("SDL_mixer: cannot load clip '" + clip->name() + "': " + Mix_GetError());
    return nullptr;
  }
  return chunks_.emplace(key, std::move(c)).first->second.chunk;
}

void SdlAudioDevice::DropUnusedChunks() {
  for (auto it = chunks_.begin(); it != chunks_.end();) {
    if (!it->second.clip.expired()) {
      ++it;
      continue;
    }
    Mix_FreeChunk(it->second.chunk);
    it = chunks_.erase(it);
  }
}

int SdlAudioDevice::ChannelOf(const AudioSource& source) const {
  auto it = std::find(channelOwner_.begin(), channelOwner_.end(), &source);
  return it == channelOwner_.end() ? -1 : int(it - channelOwner_.begin());
}

void SdlAudioDevice::Start(const AudioSource& source) {
  Stop(source);
  const AudioClipPtr& clip = source.clip();
  // A clip without samples (the reservation silence) holds its source without sounding.
  if (!clip || !clip->hasData()) return;
  Mix_Chunk* chunk = ChunkFor(clip, std::fabs(source.pitch()));
  if (!chunk) return;
  auto freeChannel = std::find(channelOwner_.begin(), channelOwner_.end(), nullptr);
  int channel = freeChannel == channelOwner_.end() ? -1 : int(freeChannel - channelOwner_.begin());
  if (channel < 0) {
    Log::Warning("SDL audio: all " + std::to_string(kChannels) + " channels sound; '" + clip->name() + "' is dropped");
    return;
  }
  channelOwner_[channel] = &source;
  // A mixer channel keeps the volume of its last user, so it is set before playing; gain 0.5 gives
  // 64 of 128.
  Mix_Volume(channel, int(std::lround(std::clamp(source.effectiveGain(), 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  if (Mix_PlayChannel(channel, chunk, source.loop() ? -1 : 0) < 0) {
    Log::Error("SDL_mixer: cannot play '" + clip->name() + "': " + Mix_GetError());
    channelOwner_[channel] = nullptr;
  }
}

void SdlAudioDevice::Stop(const AudioSource& source) {
  int channel = ChannelOf(source);
  if (channel < 0) return;
  Mix_HaltChannel(channel);
  channelOwner_[channel] = nullptr;
}

void SdlAudioDevice::SetGain(const AudioSource& source, float gain) {
  int channel = ChannelOf(source);
  if (channel >= 0) Mix_Volume(channel, int(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

int SdlAudioDevice::playingChannels() const { return Mix_Playing(-1); }

}  // namespace engine
