#pragma once
// The sound descriptions inside the banks. Each plays itself through the audio manager:
// the music container on the music source, the sound containers on a free pool source
// (returned even when nothing was played).
#include <functional>
#include <vector>

#include "engine/data/json.h"
#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"

namespace Skarnvald {

enum class MixerChannel { AUTOATTACKS = 0, HITS = 1, ABILITIES = 2, VO = 3, UI = 4, MUSIC = 5 };

using PlaybackDone = std::function<void()>;

// Makes the clip of one clip record of a bank; null: no clip. Without a reader a record
// {"name": "...", "length": seconds} gives a silent clip of that length.
using ClipReader = std::function<engine::AudioClipPtr(const engine::Json& clipRecord)>;

class AudioContainerMusic {
 public:
  engine::AudioClipPtr clip;
  float volume = 0.8f;
  MixerChannel mixerChannel = MixerChannel::MUSIC;

  // Changes the music: nothing when this music already plays; otherwise the current music
  // fades out over 0.5 s (when any plays) and this one starts at its volume.
  void Play() const;
  void PlayWithDelay(float timeDelayInSeconds) const;
  void PlayWithFadeOut(float fadeOutDelay, float fadeOutTime) const;

  static AudioContainerMusic FromJson(const engine::Json& json, const ClipReader& readClip = {});
};

class AudioContainerSound {
 public:
  engine::AudioClipPtr clip;
  float volume = 0.8f;
  bool usePitchVariation = false;
  MixerChannel mixerChannel = MixerChannel::UI;

  engine::AudioSource* Play(PlaybackDone OnPlaybackDone = nullptr) const;
  engine::AudioSource* PlayWithFadeIn(float fadeInTime, PlaybackDone OnPlaybackDone = nullptr) const;
  engine::AudioSource* PlayWithFadeOut(float fadeOutDelay, float fadeOutTime,
                                       PlaybackDone OnPlaybackDone = nullptr) const;
  engine::AudioSource* PlayWithDelay(float timeDelayInSeconds, PlaybackDone OnPlaybackDone = nullptr) const;

  static AudioContainerSound FromJson(const engine::Json& json, const ClipReader& readClip = {});
};

class AudioContainerSoundArray {
 public:
  std::vector<engine::AudioClipPtr> clips;
  float volume = 0.8f;
  bool usePitchVariation = false;
  MixerChannel mixerChannel = MixerChannel::UI;

  // A clip drawn uniformly at random.
  engine::AudioSource* Play(PlaybackDone OnPlaybackDone = nullptr) const;
  // Plays nothing for an index outside the array or an unset clip.
  engine::AudioSource* Play(int clipIndex, PlaybackDone OnPlaybackDone) const;
  engine::AudioSource* PlayWithDelay(float delayTime, PlaybackDone OnPlaybackDone = nullptr) const;
  engine::AudioSource* PlayWithDelay(int clipIndex, float timeDelayInSeconds, PlaybackDone OnPlaybackDone) const;
  engine::AudioSource* PlayWithFadeOut(int clipIndex, float fadeOutDelay, float fadeOutTime,
                                       PlaybackDone OnPlaybackDone) const;

  static AudioContainerSoundArray FromJson(const engine::Json& json, const ClipReader& readClip = {});

 private:
  const engine::AudioClipPtr* ClipAt(int clipIndex) const;
  int RandomIndex() const;
};

}  // namespace Skarnvald
