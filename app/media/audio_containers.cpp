/*
 * Reads sound descriptions from bank JSON and plays them through the AudioManager. The containers
 * hold only data: each play call looks up the manager, picks a source and passes on clip, volume
 * and channel, so calls made without a manager do nothing. Music goes to the one music source and
 * may first fade out what is playing there, while sounds take a source from the pool. Reading
 * falls back to the container's own defaults for missing fields and keeps a null clip where a
 * record gives none.
 */
#include "app/media/audio_containers.h"

#include "app/media/audio_manager.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace Skarnvald {

namespace {

// {"name": "...", "length": seconds}; null or missing: no clip.
engine::AudioClipPtr ClipFromJson(const engine::Json& j, const ClipReader& readClip) {
  // Anything but an object gives no clip before the reader is asked. A given reader decides alone;
  // the name and length below serve only when there is none.
  if (!j.IsObject()) return nullptr;
  if (readClip) return readClip(j);
  std::string name = j["name"].GetString();
  if (name.empty()) return nullptr;
  return std::make_shared<engine::AudioClip>(name, j["length"].GetFloat(0));
}

// Accepts the channel as a number or a name: 3 and "VO" both give VO. A number outside 0 to 5, an
// unknown name or a missing field gives def.
MixerChannel ChannelFromJson(const engine::Json& j, MixerChannel def) {
  // The position in this table becomes the enum value, so the order must stay that of
  // MixerChannel.
  static const char* kNames[] = {"AUTOATTACKS", "HITS", "ABILITIES", "VO", "UI", "MUSIC"};
  if (j.IsInt()) {
    int v = j.GetInt();
    return v >= 0 && v <= 5 ? static_cast<MixerChannel>(v) : def;
  }
  std::string s = j.GetString();
  for (int i = 0; i < 6; ++i)
    if (s == kNames[i]) return static_cast<MixerChannel>(i);
  return def;
}

}  // namespace

// --- music

void AudioContainerMusic::Play() const {
  if (!clip) {
    engine::Log::Error("Audio Clip is null");
    return;
  }
  AudioManager* audio = AudioManager::Instance();
  if (!audio || !audio->musicSource) return;
  engine::AudioSource* source = audio->musicSource;
  // Compares clip identity, not names: two clip objects made from equal records count as different
  // music and lead to a fade.
  if (source->clip() == clip) {
    // Already this music: leave it. Holding it without playing (it ended or was
    // stopped) means it has to start again.
    if (source->isPlaying()) return;
    audio->PlayClip(source, clip, volume, false, mixerChannel, nullptr);
    return;
  }
  // Nothing is audible, so there is nothing to fade and the new music starts at once.
  if (!source->isPlaying()) {
    audio->PlayClip(source, clip, volume, false, mixerChannel, nullptr);
    return;
  }
  // The callback runs half a second later, when this container may be gone. It therefore captures
  // copies instead of `this`, and looks the manager up again.
  engine::AudioClipPtr next = clip;
  float v = volume;
  MixerChannel channel = mixerChannel;
  // The fade leaves the source at volume 0; PlayClip in the callback sets the new volume along
  // with the new clip.
  audio->FadeOutMusic(0.5f, [next, v, channel] {
    if (AudioManager* a = AudioManager::Instance(); a && a->musicSource)
      a->PlayClip(a->musicSource, next, v, false, channel, nullptr);
  });
}

// Does not check for the same music as Play does: the manager puts its silence clip on the music
// source right away, so the current music ends at the call and not after the delay.
void AudioContainerMusic::PlayWithDelay(float timeDelayInSeconds) const {
  AudioManager* audio = AudioManager::Instance();
  if (!clip || !audio || !audio->musicSource) return;
  audio->PlayClipWithDelay(audio->musicSource, clip, volume, timeDelayInSeconds, false, mixerChannel, nullptr);
}

// The fade applies to this clip, not to the music before it, which is replaced at once.
void AudioContainerMusic::PlayWithFadeOut(float fadeOutDelay, float fadeOutTime) const {
  AudioManager* audio = AudioManager::Instance();
  if (!clip || !audio || !audio->musicSource) return;
  audio->PlayClipWithFadeOut(audio->musicSource, clip, volume, fadeOutDelay, fadeOutTime, mixerChannel, nullptr);
}

AudioContainerMusic AudioContainerMusic::FromJson(const engine::Json& json, const ClipReader& readClip) {
  AudioContainerMusic c;
  c.clip = ClipFromJson(json["clip"], readClip);
  // The member's initial value is the fallback, so a record without a volume plays at 0.8.
  c.volume = json["volume"].GetFloat(c.volume);
  c.mixerChannel = ChannelFromJson(json["mixerChannel"], c.mixerChannel);
  return c;
}

// --- single sound

engine::AudioSource* AudioContainerSound::Play(PlaybackDone OnPlaybackDone) const {
  AudioManager* audio = AudioManager::Instance();
  if (!audio) return nullptr;
  // With every pool source busy this is one that is still playing, and the new clip then cuts its
  // sound off.
  engine::AudioSource* source = audio->GetFreeAudioSource();
  if (clip && source) audio->PlayClip(source, clip, volume, usePitchVariation, mixerChannel, std::move(OnPlaybackDone));
  return source;
}

engine::AudioSource* AudioContainerSound::PlayWithFadeIn(float fadeInTime, PlaybackDone OnPlaybackDone) const {
  AudioManager* audio = AudioManager::Instance();
  if (!audio) return nullptr;
  engine::AudioSource* source = audio->GetFreeAudioSource();
  if (clip && source)
    audio->PlayClipWithFadeIn(source, clip, volume, fadeInTime, mixerChannel, std::move(OnPlaybackDone));
  return source;
}

engine::AudioSource* AudioContainerSound::PlayWithFadeOut(float fadeOutDelay, float fadeOutTime,
                                                          PlaybackDone OnPlaybackDone) const {
  AudioManager* audio = AudioManager::Instance();
  if (!audio) return nullptr;
  engine::AudioSource* source = audio->GetFreeAudioSource();
  if (clip && source)
    audio->PlayClipWithFadeOut(source, clip, volume, fadeOutDelay, fadeOutTime, mixerChannel,
                               std::move(OnPlaybackDone));
  return source;
}

// The returned source is occupied from the call on, because the manager loops silence on it until
// the delay ends. Other plays therefore pass it over while the pool has an idle source.
engine::AudioSource* AudioContainerSound::PlayWithDelay(float timeDelayInSeconds, PlaybackDone OnPlaybackDone) const {
  AudioManager* audio = AudioManager::Instance();
  if (!audio) return nullptr;
  engine::AudioSource* source = audio->GetFreeAudioSource();
  if (clip && source)
    audio->PlayClipWithDelay(source, clip, volume, timeDelayInSeconds, usePitchVariation, mixerChannel,
                             std::move(OnPlaybackDone));
  return source;
}

AudioContainerSound AudioContainerSound::FromJson(const engine::Json& json, const ClipReader& readClip) {
  AudioContainerSound c;
  c.clip = ClipFromJson(json["clip"], readClip);
  c.volume = json["volume"].GetFloat(c.volume);
  c.usePitchVariation = json["usePitchVariation"].GetBool(false);
  c.mixerChannel = ChannelFromJson(json["mixerChannel"], c.mixerChannel);
  return c;
}

// --- clip arrays

const engine::AudioClipPtr* AudioContainerSoundArray::ClipAt(int clipIndex) const {
  // Guards the play methods against bad indices and null entries. The returned pointer points into
  // `clips`, so it holds only as long as the vector is not changed.
  if (clipIndex < 0 || clipIndex >= int(clips.size()) || !clips[clipIndex]) return nullptr;
  return &clips[clipIndex];
}

// With an empty array whatever index comes back fails the range check in ClipAt, so a random play
// is then silent instead of reading past the end.
int AudioContainerSoundArray::RandomIndex() const { return engine::Random::Shared().Range(0, int(clips.size())); }

engine::AudioSource* AudioContainerSoundArray::Play(PlaybackDone OnPlaybackDone) const {
  return Play(RandomIndex(), std::move(OnPlaybackDone));
}

engine::AudioSource* AudioContainerSoundArray::Play(int clipIndex, PlaybackDone OnPlaybackDone) const {
  AudioManager* audio = AudioManager::Instance();
  if (!audio) return nullptr;
  engine::AudioSource* source = audio->GetFreeAudioSource();
  if (const auto* c = ClipAt(clipIndex); c && source)
    audio->PlayClip(source, *c, volume, usePitchVariation, mixerChannel, std::move(OnPlaybackDone));
  return source;
}

engine::AudioSource* AudioContainerSoundArray::PlayWithDelay(float delayTime, PlaybackDone OnPlaybackDone) const {
  // The clip is drawn now, not when the delay runs out.
  return PlayWithDelay(RandomIndex(), delayTime, std::move(OnPlaybackDone));
}

engine::AudioSource* AudioContainerSoundArray::PlayWithDelay(int clipIndex, float timeDelayInSeconds,
                                                             PlaybackDone OnPlaybackDone) const {
  AudioManager* audio = AudioManager::Instance();
  if (!audio) return nullptr;
  engine::AudioSource* source = audio->GetFreeAudioSource();
  if (const auto* c = ClipAt(clipIndex); c && source)
    audio->PlayClipWithDelay(source, *c, volume, timeDelayInSeconds, usePitchVariation, mixerChannel,
                             std::move(OnPlaybackDone));
  return source;
}

// The source is picked before the index is checked, so a bad index still returns a source, left as
// it was, and OnPlaybackDone is not called.
engine::AudioSource* AudioContainerSoundArray::PlayWithFadeOut(int clipIndex, float fadeOutDelay, float fadeOutTime,
                                                               PlaybackDone OnPlaybackDone) const {
  AudioManager* audio = AudioManager::Instance();
  if (!audio) return nullptr;
  engine::AudioSource* source = audio->GetFreeAudioSource();
  if (const auto* c = ClipAt(clipIndex); c && source)
    audio->PlayClipWithFadeOut(source, *c, volume, fadeOutDelay, fadeOutTime, mixerChannel, std::move(OnPlaybackDone));
  return source;
}

AudioContainerSoundArray AudioContainerSoundArray::FromJson(const engine::Json& json, const ClipReader& readClip) {
  AudioContainerSoundArray c;
  // A record without a clip still adds a null entry, which keeps indices equal to the positions in
  // the bank. If the second of three records has no name, clips[1] is null, Play(1) is silent and
  // clips[2] is still the third record.
  for (const engine::Json& e : json["clips"].Elements()) c.clips.push_back(ClipFromJson(e, readClip));
  c.volume = json["volume"].GetFloat(c.volume);
  c.usePitchVariation = json["usePitchVariation"].GetBool(false);
  c.mixerChannel = ChannelFromJson(json["mixerChannel"], c.mixerChannel);
  return c;
}

}  // namespace Skarnvald
