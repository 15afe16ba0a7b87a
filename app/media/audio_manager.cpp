/*
 * Loads the sound banks, applies saved volumes and mute switches, and plays clips on one music
 * source and a pool of sound sources. Init starts one load per bank; each bank that arrives is
 * turned into containers whose clips are shared by file path, and the clips then go to a preparer.
 * Plays set up their source through PrepareSource, while fades, delays and end-of-clip calls run
 * as tweens. The latest music fade is kept in one id, so a new play or fade can cancel it. Delayed
 * plays reserve their source with looping silence, tracked per call and counted per source.
 */
#include "app/media/audio_manager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/content/content_store.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/data/prefs.h"
#include "engine/mediaio/audio_file_decoder.h"
#include "game/helpers/prefs_bool.h"
#include "game/helpers/util.h"

namespace Skarnvald {

namespace {

// Indexed by the SoundBankType value and used in log messages. The order must follow that enum, or
// errors are reported under another bank's name.
constexpr const char* kBankNames[] = {"MUSIC",
                                      "UI_COMMON",
                                      "UI_BATTLE",
                                      "ATTACKS",
                                      "VFX",
                                      "FACTION_GRAVHORN",
                                      "FACTION_MORVESSA",
                                      "FACTION_CINDERVOLKS",
                                      "FACTION_MARAVESH",
                                      "FACTION_BRASSHOLTS",
                                      "FACTION_DRAGGOTH",
                                      "FACTION_VRASMOTH",
                                      "FACTION_ZOLCARI",
                                      "FACTION_KREVVIN",
                                      "FACTION_VESSALINE",
                                      "FACTION_HALVAREN",
                                      "FACTION_FERROWYN",
                                      "FACTION_ULVEXIS"};

// A volume tween's step; a source that died meanwhile is left alone.
std::function<void(float)> VolumeSetter(engine::Weak<engine::AudioSource> source) {
  return [source](float v) {
    if (auto* s = source.Get()) s->SetVolume(v);
  };
}

}  // namespace

AudioManager* AudioManager::CreateDefault(int poolSize) {
  // An existing manager is returned as it is; poolSize then has no effect.
  if (AudioManager* existing = Instance()) return existing;
  engine::Node* node = engine::Node::Create("Audio Manager");
  // Fill the editor data before Awake runs: build it inactive.
  node->SetActive(false);
  auto* audio = node->AddComponent<AudioManager>();
  audio->FillMissingDefaults(poolSize);
  node->SetActive(true);
  return audio;
}

// Fills only what is still empty, so parts already set are kept. The order matters: the groups are
// added to the mixer, and the sources are then routed to the groups.
void AudioManager::FillMissingDefaults(int poolSize) {
  engine::Node* self = node();
  if (!audioMixer) {
    audioMixer = std::make_shared<engine::AudioMixer>("Master");
    for (const char* p : {"masterVol", "musicVol", "effectsVol"}) audioMixer->ExposeParameter(p, 0);
  }
  if (mixerGroups.empty()) {
    engine::AudioMixerGroup* master = audioMixer->FindGroup("Master");
    if (!master) master = audioMixer->AddGroup("Master", nullptr, "masterVol");
    engine::AudioMixerGroup* effects = audioMixer->AddGroup("Effects", master, "effectsVol");
    // PrepareSource indexes mixerGroups with the MixerChannel value, so these must be added in
    // enum order: AutoAttacks at 0 up to UI at 4, with Music following at 5.
    for (const char* g : {"AutoAttacks", "Hits", "Abilities", "VO", "UI"})
      mixerGroups.push_back(audioMixer->AddGroup(g, effects));
    mixerGroups.push_back(audioMixer->AddGroup("Music", master, "musicVol"));
  }
  if (!musicSource) {
    musicSource = engine::Node::Create("Music", self)->AddComponent<engine::AudioSource>();
    // 5 is the value of MixerChannel::MUSIC. A list filled beforehand may be shorter, and the
    // source then starts without a group.
    musicSource->SetOutputAudioMixerGroup(mixerGroups.size() > 5 ? mixerGroups[5] : nullptr);
  }
  if (!videoPlayerAudioSource) {
    videoPlayerAudioSource = engine::Node::Create("Video", self)->AddComponent<engine::AudioSource>();
    videoPlayerAudioSource->SetOutputAudioMixerGroup(audioMixer->FindGroup("Master"));
  }
  // Pool sources get no group here, because PrepareSource assigns one for the channel of each
  // play.
  if (soundSources.empty())
    for (int i = 0; i < poolSize; ++i)
      soundSources.push_back(
          engine::Node::Create("Sound " + std::to_string(i), self)->AddComponent<engine::AudioSource>());
  if (!reservationSilence) reservationSilence = std::make_shared<engine::AudioClip>("Silence", 1.0f);
}

void AudioManager::OnInstanceAwake() { Util::LogWithColor(Util::DebugColor::GREEN, "AudioManager.Instance ready"); }

// --- start-up

engine::Routine AudioManager::Init() {
  initDone_ = false;
  clipPreparer_.reset();
  // The steps up to the loads wait for nothing, so they run in one go; the banks
  // arrive on a later frame.
  GetSoundMutedPrefs();
  // Must exist before the loads start, since StoreBank writes into it. A repeated Init begins with
  // an empty container, not with the banks of the previous run.
  soundbanks = std::make_unique<BankContainer>();
  decodedClips_.clear();
  banksLoaded_ = 0;
  double start = engine::Time::time();
  for (int i = 0; i < SOUND_BANKS_LOAD_AMOUNT; ++i) {
    auto type = static_cast<SoundBankType>(i);
    // Only a bank that arrives is counted. After a failed load the count stays short, so the wait
    // below lasts until SOUND_BANK_LOADING_TIMEOUT and start-up then goes on with the banks that
    // did arrive. The type is captured by value because the callback runs after the loop has moved
    // on.
    StartRoutine(LoadSoundBank(type, [this, type](const engine::ContentAsset& asset) {
      StoreBank(type, asset);
      ++banksLoaded_;
    }));
  }
  co_await engine::NextFrame();
  while (banksLoaded_ < SOUND_BANKS_LOAD_AMOUNT) {
    if (engine::Time::time() - start > SOUND_BANK_LOADING_TIMEOUT) {
      engine::Log::Error("Timeout with loading SoundBanks");
      break;
    }
    co_await engine::NextFrame();
  }
  engine::Prefs& prefs = engine::Prefs::Default();
  // The preferences hold decibels, so they go to the mixer directly; SetVolume would convert them
  // as if they were linear. A missing key gives 0 dB.
  if (audioMixer) {
    audioMixer->SetFloat("masterVol", prefs.GetFloat("masterVol", 0));
    audioMixer->SetFloat("musicVol", prefs.GetFloat("musicVol", 0));
    audioMixer->SetFloat("effectsVol", prefs.GetFloat("effectsVol", 0));
  }
  // The banks' files decode beside the main loop from here on.
  std::vector<engine::AudioClipPtr> deferred;
  deferred.reserve(decodedClips_.size());
  // Missing files are cached as null and have nothing to prepare.
  for (const auto& [path, clip] : decodedClips_)
    if (clip) deferred.push_back(clip);
  clipPreparer_ = std::make_unique<engine::AudioClipPreparer>(std::move(deferred));
  // Clips stay alive through the banks; the cache only joins records of one Init.
  decodedClips_.clear();
  initDone_ = true;
}

// OnSuccess runs only for an asset whose JSON is an object. Every other outcome is logged and ends
// the routine without telling the caller.
engine::Routine AudioManager::LoadSoundBank(SoundBankType type,
                                            std::function<void(const engine::ContentAsset&)> OnSuccess) {
  engine::ContentStore* store = engine::ContentStore::Current();
  std::string name = kBankNames[static_cast<int>(type)];
  if (!store) {
    Util::LogError("SoundBank '" + name + "' not loaded! Status: None");
    co_return;
  }
  engine::AssetHandle handle = store->LoadAssetAsync(ContentAddressHelper::GetSoundBankAddressFromType(type));
  co_await handle;
  std::shared_ptr<const engine::ContentAsset> asset = handle.Result();
  if (handle.Status() != engine::AsyncOperationStatus::Succeeded || !asset || !asset->json.IsObject()) {
    std::string status(engine::AsyncOperationStatusName(handle.Status()));
    // The load itself worked but the content is unusable; logging "Succeeded" as the reason would
    // mislead.
    if (handle.Status() == engine::AsyncOperationStatus::Succeeded) status = "Failed";  // not a bank
    Util::LogError("SoundBank '" + name + "' not loaded! Status: " + status);
    handle.Release();
    co_return;
  }
  OnSuccess(*asset);
}

// A record without a name gives no clip, and one with a name but no file gives a clip of the
// stated length. With a file, the path is taken relative to the bank's folder and decides which
// clip is used.
engine::AudioClipPtr AudioManager::ReadClip(const engine::Json& record, const std::filesystem::path& bankFolder,
                                            const std::string& bankName) {
  std::string name = record["name"].GetString();
  std::string file = record["file"].GetString();
  if (name.empty()) return nullptr;
  if (file.empty()) return std::make_shared<engine::AudioClip>(name, record["length"].GetFloat(0));
  // Normalising makes different spellings share a cache entry: "hit.wav" and "a/../hit.wav" lead
  // to one clip. The first record read gives that clip its name.
  std::filesystem::path path = (bankFolder / file).lexically_normal();
  auto cached = decodedClips_.find(path);
  if (cached != decodedClips_.end()) return cached->second;
  // The file is decoded later (beside the main loop, or at its first play); only a
  // missing one is known at once.
  auto notLoaded = [name, bankName](const std::string& error) {
    engine::Log::Error("Sound clip '" + name + "' of SoundBank '" + bankName + "' not loaded: " + error +
                       ". The record plays nothing; check the file named in the bank.");
  };
  engine::AudioClipPtr clip;
  std::error_code ec;
  // The overload with an error code does not throw on file system errors; such a path is handled
  // like a missing file.
  if (std::filesystem::is_regular_file(path, ec))
    clip = engine::AudioFileDecoder::DecodeLater(path, name, notLoaded);
  else
    notLoaded("'" + path.string() + "' is not a file");
  // Null is stored as well, so a missing file named by several records is logged once per Init.
  decodedClips_[path] = clip;
  return clip;
}

void AudioManager::StoreBank(SoundBankType type, const engine::ContentAsset& asset) {
  BankContainer& b = *soundbanks;
  const engine::Json& json = asset.json;
  const std::filesystem::path folder = asset.path.parent_path();
  const std::string bankName = kBankNames[static_cast<int>(type)];
  ClipReader readClip = [this, folder, bankName](const engine::Json& record) {
    return ReadClip(record, folder, bankName);
  };
  switch (type) {
    case SoundBankType::MUSIC:
      b.Music = std::make_shared<Music_SoundBank>(Music_SoundBank::FromJson(json, readClip));
      break;
    case SoundBankType::UI_COMMON:
      b.UI_Common = std::make_shared<UICommon_SoundBank>(UICommon_SoundBank::FromJson(json, readClip));
      break;
    case SoundBankType::UI_BATTLE:
      b.UI_Battle = std::make_shared<UIBattle_SoundBank>(UIBattle_SoundBank::FromJson(json, readClip));
      break;
    case SoundBankType::ATTACKS:
      b.Attacks = std::make_shared<Attacks_SoundBank>(Attacks_SoundBank::FromJson(json, readClip));
      break;
    case SoundBankType::VFX: b.VFX = std::make_shared<VFX_SoundBank>(VFX_SoundBank::FromJson(json, readClip)); break;
    default: {
      // Values after VFX are factions, and subtracting 4 turns the bank type into the faction: 5
      // becomes faction 1 and 17 becomes 13. Both enums must keep their factions in the same
      // order.
      auto faction = static_cast<Faction::Type>(static_cast<int>(type) - 4);
      b.AddFaction(faction, std::make_shared<FactionSoundBank>(FactionSoundBank::FromJson(json, readClip)));
    }
  }
}

// --- volumes and mute switches

float AudioManager::LinearToDecibel(float value) { return engine::AudioMixer::LinearToDecibel(value); }

float AudioManager::DecibelToLinear(float dB) { return engine::AudioMixer::DecibelToLinear(dB); }

// Takes a linear value, whereas GetVolume returns decibels. A level read there has to pass through
// DecibelToLinear before it is given back here.
void AudioManager::SetVolume(const char* parameter, float value) {
  if (audioMixer) audioMixer->SetFloat(parameter, LinearToDecibel(value));
}

// Returns 0 dB when there is no mixer or no such parameter, which a caller cannot tell from a real
// level of 0 dB.
float AudioManager::GetVolume(const char* parameter) const {
  float v = 0;
  if (audioMixer && audioMixer->GetFloat(parameter, v)) return v;
  return 0;
}

// Applies and saves the switch. SetToggleMuteMusic only applies it, so start-up can restore the
// saved state without writing it back; the sound pair is split the same way.
void AudioManager::ToggleMuteMusic(bool on) {
  SetToggleMuteMusic(on);
  PrefsBool::SetBool("MusicMuted", on);
}

void AudioManager::SetToggleMuteMusic(bool on) {
  if (musicSource) musicSource->SetMute(on);
  IsMusicMuted = on;
}

void AudioManager::ToggleMuteSound(bool on) {
  SetToggleMuteSound(on);
  PrefsBool::SetBool("SoundMuted", on);
}

// Reaches the sources in the pool at this moment; one added later stays as it is until the next
// call.
void AudioManager::SetToggleMuteSound(bool on) {
  for (engine::AudioSource* s : soundSources)
    if (s) s->SetMute(on);
  IsSoundMuted = on;
}

void AudioManager::GetSoundMutedPrefs() {
  SetToggleMuteSound(PrefsBool::GetBool("SoundMuted", false));
  SetToggleMuteMusic(PrefsBool::GetBool("MusicMuted", false));
}

// --- playing

void AudioManager::PrepareSource(engine::AudioSource* source, const engine::AudioClipPtr& clip, float volume,
                                 MixerChannel channel) {
  // A music fade still running would go on writing its own volume over the one set below. Only the
  // music source has a remembered fade to cancel.
  if (source == musicSource && engine::Tweens::IsRunning(musicFadeTweenId)) engine::Tweens::Cancel(musicFadeTweenId);
  int index = static_cast<int>(channel);
  source->SetOutputAudioMixerGroup(index >= 0 && index < int(mixerGroups.size()) ? mixerGroups[index] : nullptr);
  source->SetClip(clip);
  // Undoes the looping that a delayed play sets on the source while it holds it with silence.
  source->SetLoop(false);
  source->SetVolume(volume);
}

void AudioManager::PlayClip(engine::AudioSource* source, engine::AudioClipPtr clip, float volume,
                            bool usePitchVariation, MixerChannel channel, PlaybackDone OnPlaybackDone) {
  if (!source || !clip) return;
  PrepareSource(source, clip, volume, channel);
  // The plain case sets 1 explicitly, because a source from the pool may still have the varied
  // pitch of its previous sound.
  source->SetPitch(usePitchVariation ? engine::Random::Shared().Range(1.0f - PITCH_VARIATION, 1.0f + PITCH_VARIATION)
                                     : 1.0f);
  source->Play();
  // Timed by the clip's length, not by the source: stopping the source early does not call this
  // off, and a varied pitch does not shift it.
  if (OnPlaybackDone) engine::Tweens::DelayedCall(this, clip->length(), std::move(OnPlaybackDone));
}

void AudioManager::PlayClipWithDelay(engine::AudioSource* source, engine::AudioClipPtr clip, float volume,
                                     float timeDelay, bool usePitchVariation, MixerChannel channel,
                                     PlaybackDone OnPlaybackDone) {
  if (!source) return;
  // Hold the source meanwhile (looping, so a delay longer than the silence still holds).
  source->SetClip(reservationSilence);
  source->SetLoop(true);
  source->Play();
  bool music = source == musicSource;
  // The callbacks need the tween's id, which exists only after they have been handed over. They
  // share this box, which is filled when the call returns.
  auto id = std::make_shared<engine::TweenId>(0);
  engine::Weak<engine::AudioSource> weakSource(source);
  *id = engine::Tweens::DelayedCall(this, timeDelay,
                                    [this, weakSource, clip, volume, usePitchVariation, channel,
                                     done = std::move(OnPlaybackDone), music, id]() mutable {
                                      // The delay ran out, so the silence is not stopped: PlayClip
                                      // replaces it right after.
                                      EndReservation(*id, false);
                                      (music ? delayedMusicCallIDs : delayedSoundCallIDs).erase(*id);
                                      if (engine::AudioSource* s = weakSource.Get())
                                        PlayClip(s, clip, volume, usePitchVariation, channel, done);
                                    })
            .OnKill([this, music, id] {
              // The play was called off, so the silence has to be stopped too. Should the
              // reservation have ended already, EndReservation finds no entry and does nothing.
              EndReservation(*id, true);
              (music ? delayedMusicCallIDs : delayedSoundCallIDs).erase(*id);
            })
            .id();
  if (*id == 0) return;  // no tween service: nothing will fire
  (music ? delayedMusicCallIDs : delayedSoundCallIDs).insert(*id);
  reservations_.emplace(*id, weakSource);
  // Counts the delays waiting on this source, as several can share one, for example two delayed
  // music plays.
  ++holds_[source->id()];
}

// Ends one delayed call's claim on its source. With two delays on one source the count is 2:
// cancelling the first leaves 1 and the silence plays on, cancelling the second brings it to 0 and
// stops the silence.
void AudioManager::EndReservation(engine::TweenId call, bool stop) {
  auto it = reservations_.find(call);
  if (it == reservations_.end()) return;
  // A copy, because erasing the entry destroys the original.
  const engine::Weak<engine::AudioSource> weak = it->second;
  reservations_.erase(it);
  auto held = holds_.find(weak.id());
  if (held == holds_.end() || --held->second > 0) return;
  holds_.erase(held);
  engine::AudioSource* s = weak.Get();
  // Another play may have taken the source over meanwhile; the clip check keeps that sound from
  // being cut off.
  if (stop && s && s->clip() == reservationSilence && s->isPlaying()) s->Stop();
}

void AudioManager::PlayClipWithFadeOut(engine::AudioSource* source, engine::AudioClipPtr clip, float volume,
                                       float fadeOutDelay, float fadeOutTime, MixerChannel channel,
                                       PlaybackDone OnPlaybackDone) {
  if (!source || !clip) return;
  PrepareSource(source, clip, volume, channel);
  source->Play();
  engine::Weak<engine::AudioSource> weakSource(source);
  // The clip stays at full volume for fadeOutDelay, then falls to 0 over fadeOutTime. With 2 and 3
  // the source stops and the done call runs 5 seconds after the start, whatever the clip's length.
  engine::TweenId id = engine::Tweens::Value(this, volume, 0, fadeOutTime)
                           .SetDelay(fadeOutDelay)
                           .OnUpdate(VolumeSetter(weakSource))
                           .OnComplete([weakSource, done = std::move(OnPlaybackDone)] {
                             if (auto* s = weakSource.Get()) s->Stop();
                             if (done) done();
                           })
                           .id();
  // Remembered so that the next music play or fade can cancel it; fades on pool sources are not
  // tracked.
  if (source == musicSource) musicFadeTweenId = id;
}

void AudioManager::PlayClipWithFadeIn(engine::AudioSource* source, engine::AudioClipPtr clip, float targetVolume,
                                      float fadeInTime, MixerChannel channel, PlaybackDone OnPlaybackDone) {
  if (!source || !clip) return;
  // Starts at volume 0, so nothing is heard at full level before the first tween step.
  PrepareSource(source, clip, 0, channel);
  source->Play();
  // The fade may not outlast the clip: 5 seconds asked for a 2 second clip become 2, so the target
  // is reached by its end.
  float fade = std::min(fadeInTime, clip->length());
  engine::Weak<engine::AudioSource> weakSource(source);
  engine::TweenId id =
      engine::Tweens::Value(this, source->volume(), targetVolume, fade).OnUpdate(VolumeSetter(weakSource)).id();
  if (OnPlaybackDone) engine::Tweens::DelayedCall(this, clip->length(), std::move(OnPlaybackDone));
  if (source == musicSource) musicFadeTweenId = id;
}

engine::AudioSource* AudioManager::GetFreeAudioSource() {
  // Takes the first idle source. One held for a delayed play is playing silence and so counts as
  // busy. If all are busy the front one is reused and its sound is cut off; an empty pool gives
  // null.
  for (engine::AudioSource* s : soundSources)
    if (s && !s->isPlaying()) return s;
  return soundSources.empty() ? nullptr : soundSources.front();
}

void AudioManager::FadeOutMusic(float fadeDuration, std::function<void()> OnComplete) {
  engine::Tweens::Cancel(musicFadeTweenId);
  if (!musicSource) return;
  engine::Weak<engine::AudioSource> weakSource(musicSource);
  // Starts from the current volume, so interrupting another fade makes no jump. The source is not
  // stopped at the end but plays on at 0, and what follows is left to OnComplete, which is not
  // called when there is no music source.
  musicFadeTweenId = engine::Tweens::Value(this, musicSource->volume(), 0, fadeDuration)
                         .OnUpdate(VolumeSetter(weakSource))
                         .OnComplete([done = std::move(OnComplete)] {
                           if (done) done();
                         })
                         .id();
}

// Moves the playing music to another level and leaves it there until the next fade or play; no
// callback tells the caller when the level is reached.
void AudioManager::AlterMusicVolume(float fadeOutTime, float fadeToThisLevel) {
  engine::Tweens::Cancel(musicFadeTweenId);
  if (!musicSource) return;
  engine::Weak<engine::AudioSource> weakSource(musicSource);
  musicFadeTweenId = engine::Tweens::Value(this, musicSource->volume(), fadeToThisLevel, fadeOutTime)
                         .OnUpdate(VolumeSetter(weakSource))
                         .id();
}

// Covers the pool only, music goes on. Delays are cancelled as well, or their clips would start
// after the stop. Done calls scheduled by PlayClip are not cancelled and still come.
void AudioManager::StopSoundPlayback() {
  for (engine::AudioSource* s : soundSources)
    if (s) s->Stop();
  CancelDelayedPlaysSound();
}

void AudioManager::CancelDelayedPlaysSound() {
  // Each cancel takes its id out of the set: walk a copy.
  for (engine::TweenId id : std::exchange(delayedSoundCallIDs, {})) engine::Tweens::Cancel(id);
}

void AudioManager::CancelDelayedPlaysMusic() {
  // Each cancel also ends the call's reservation, so the silence on the music source stops with
  // the last of them.
  for (engine::TweenId id : std::exchange(delayedMusicCallIDs, {})) engine::Tweens::Cancel(id);
}

void AudioManager::CancelAllDelayedPlays() {
  CancelDelayedPlaysMusic();
  CancelDelayedPlaysSound();
}

// Matches by clip, not by container: a sound started from another container that shares the clip
// stops too. A delayed play still waiting has the silence on its source and is not affected.
void AudioManager::CancelSoundClipIfPlaying(const AudioContainerSound& container) {
  if (!container.clip) return;
  for (engine::AudioSource* s : soundSources)
    if (s && s->isPlaying() && s->clip() == container.clip) s->Stop();
}

// Idle sources still own a share of their last clip. Dropping it lets the clip's memory go once no
// bank or other holder keeps it; playing sources, including those holding silence, are left alone.
void AudioManager::ClearUnusedReferencesOnAudioSources() {
  for (engine::AudioSource* s : soundSources)
    if (s && !s->isPlaying()) s->SetClip(nullptr);
  if (musicSource && !musicSource->isPlaying()) musicSource->SetClip(nullptr);
}

}  // namespace Skarnvald
