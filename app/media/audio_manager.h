#pragma once
// Owner of everything that sounds: the mixer (volumes "masterVol", "musicVol",
// "effectsVol" in dB, one group per channel), the music source, a fixed pool of sound
// sources, the video sound source and the loaded sound banks. Init loads the eighteen
// banks at once and waits at most 10 s for them; the sound files they name (a file used
// by many records is decoded once) are decoded on a worker after Init, or at their first
// play if that comes sooner; the containers of the banks call the play operations.
//
// The default mixer: "Master" (masterVol) feeds the output; "Music" (musicVol) and
// "Effects" (effectsVol) feed Master; the channel groups AutoAttacks, Hits, Abilities, VO
// and UI feed Effects, and channel MUSIC is the Music group. The video source sends into
// Master.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/media/audio_containers.h"
#include "app/media/bank_container.h"
#include "engine/content/content_store.h"
#include "engine/core/routine.h"
#include "engine/core/singleton.h"
#include "engine/core/tween.h"
#include "engine/media/audio_clip_preparer.h"
#include "engine/media/audio_mixer.h"
#include "engine/media/audio_source.h"
#include "game/helpers/content_address_helper.h"

namespace Skarnvald {

class AudioManager : public engine::Singleton<AudioManager> {
 public:
  using MixerChannel = Skarnvald::MixerChannel;
  using SoundBankType = ContentAddressHelper::SoundBankType;

  static constexpr int SOUND_BANKS_LOAD_AMOUNT = 18;
  static constexpr float SOUND_BANK_LOADING_TIMEOUT = 10.0f;
  static constexpr float PITCH_VARIATION = 0.1f;
  // What a slider at its lowest position sets: silence, not the logarithm of zero.
  static constexpr float MIN_VOLUME_DB = engine::AudioMixer::kSilenceDecibels;

  // --- editor data (CreateDefault builds a working set)
  std::shared_ptr<engine::AudioMixer> audioMixer;
  engine::AudioSource* musicSource = nullptr;
  engine::AudioSource* videoPlayerAudioSource = nullptr;
  std::vector<engine::AudioSource*> soundSources;
  std::vector<engine::AudioMixerGroup*> mixerGroups;  // by MixerChannel
  engine::AudioClipPtr reservationSilence;

  // --- state
  bool IsSoundMuted = false;
  bool IsMusicMuted = false;
  engine::TweenId musicFadeTweenId = 0;
  // Sets: a fired call leaves its own in constant time, however many are pending.
  std::unordered_set<engine::TweenId> delayedMusicCallIDs;
  std::unordered_set<engine::TweenId> delayedSoundCallIDs;
  std::unique_ptr<BankContainer> soundbanks = std::make_unique<BankContainer>();

  // A persistent node "Audio Manager" with a mixer (three volumes, six groups), the
  // music and video sources and `poolSize` sound sources.
  static AudioManager* CreateDefault(int poolSize = 8);
  // Gives a manager made from content the parts its content did not bring (the same set).
  void FillMissingDefaults(int poolSize = 8);
  static BankContainer* SoundBanks() { return Instance() ? Instance()->soundbanks.get() : nullptr; }

  engine::Routine Init();
  bool initDone() const { return initDone_; }

  void SetMasterVolume(float value) { SetVolume("masterVol", value); }
  void SetMusicVolume(float value) { SetVolume("musicVol", value); }
  void SetEffectsVolume(float value) { SetVolume("effectsVol", value); }
  float GetMasterVolumen() const { return GetVolume("masterVol"); }
  float GetMusicVolumen() const { return GetVolume("musicVol"); }
  float GetEffectsVolumen() const { return GetVolume("effectsVol"); }
  // Slider gain <-> dB.
  static float LinearToDecibel(float value);
  static float DecibelToLinear(float dB);

  void ToggleMuteMusic(bool on);
  void SetToggleMuteMusic(bool on);
  void ToggleMuteSound(bool on);
  void SetToggleMuteSound(bool on);
  void GetSoundMutedPrefs();
  bool IsMusicSourcePlaying() const { return musicSource && musicSource->isPlaying(); }

  void PlayClip(engine::AudioSource* source, engine::AudioClipPtr clip, float volume, bool usePitchVariation,
                MixerChannel channel, PlaybackDone OnPlaybackDone);
  void PlayClipWithDelay(engine::AudioSource* source, engine::AudioClipPtr clip, float volume, float timeDelay,
                         bool usePitchVariation, MixerChannel channel, PlaybackDone OnPlaybackDone);
  void PlayClipWithFadeOut(engine::AudioSource* source, engine::AudioClipPtr clip, float volume, float fadeOutDelay,
                           float fadeOutTime, MixerChannel channel, PlaybackDone OnPlaybackDone);
  void PlayClipWithFadeIn(engine::AudioSource* source, engine::AudioClipPtr clip, float targetVolume, float fadeInTime,
                          MixerChannel channel, PlaybackDone OnPlaybackDone);
  engine::AudioSource* GetFreeAudioSource();
  void FadeOutMusic(float fadeDuration, std::function<void()> OnComplete = nullptr);
  void AlterMusicVolume(float fadeOutTime, float fadeToThisLevel);
  void StopSoundPlayback();
  void CancelDelayedPlaysSound();
  void CancelDelayedPlaysMusic();
  void CancelAllDelayedPlays();
  void CancelSoundClipIfPlaying(const AudioContainerSound& container);
  // The battle engine calls it when a match starts and when the battle scene closes.
  void ClearUnusedReferencesOnAudioSources();

 protected:
  void OnInstanceAwake() override;

 private:
  // A delayed play holds its source from the call until it fires or is cancelled; a
  // source held by no call any more stops its silence (when `stop`), so it is free again.
  void EndReservation(engine::TweenId call, bool stop);
  engine::AudioClipPtr ReadClip(const engine::Json& record, const std::filesystem::path& bankFolder,
                                const std::string& bankName);
  void SetVolume(const char* parameter, float value);
  float GetVolume(const char* parameter) const;
  void PrepareSource(engine::AudioSource* source, const engine::AudioClipPtr& clip, float volume, MixerChannel channel);
  engine::Routine LoadSoundBank(SoundBankType type, std::function<void(const engine::ContentAsset&)> OnSuccess);
  void StoreBank(SoundBankType type, const engine::ContentAsset& asset);

  bool initDone_ = false;
  int banksLoaded_ = 0;
  // The pending delayed plays' sources, and how many calls hold each source.
  std::unordered_map<engine::TweenId, engine::Weak<engine::AudioSource>> reservations_;
  struct IdHash {
    std::size_t operator()(engine::ObjectId id) const {
      return std::hash<std::uint64_t>()((std::uint64_t(id.generation) << 32) | id.index);
    }
  };
  std::unordered_map<engine::ObjectId, int, IdHash> holds_;
  // Decoded files of this Init's banks, by path.
  std::map<std::filesystem::path, engine::AudioClipPtr> decodedClips_;
  // Decodes the banks' files after Init; stopped and joined with the manager.
  std::unique_ptr<engine::AudioClipPreparer> clipPreparer_;
};

}  // namespace Skarnvald
