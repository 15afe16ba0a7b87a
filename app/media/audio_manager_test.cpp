/*
 * Drives the audio manager through real bank files in a headless world, where time passes by
 * stepped frames. The base fixture gives a test its own preferences and a catalogue that lacks one
 * faction bank; RunInit then creates a manager and steps it until Init ends. The play fixture adds
 * the lacking bank first, so its tests start from a full set. The pool is kept at three sources,
 * few enough for a test to make them all busy and see which one is handed out next.
 */
#include "app/media/audio_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

#include "engine/content/content_store.h"
#include "engine/data/prefs.h"
#include "engine/testing/headless_harness.h"
#include "game/settings/config.h"

namespace Skarnvald {
namespace {

// With SKV_SOURCE_DIR unset the path is relative, so the tests then have to run from the source
// root.
std::filesystem::path BankFolder() {
  const char* src = std::getenv("SKV_SOURCE_DIR");
  return std::filesystem::path(src ? src : ".") / "app" / "testdata" / "soundbanks";
}

class AudioManagerTest : public ::testing::Test {
 protected:
  // The preferences path must be set before a manager starts, because Init applies stored volumes.
  // Process id and test name make the folder unique, so parallel runs do not see each other's mute
  // switches and levels.
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("skv_audio_" + std::to_string(::getpid()) + "_" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    engine::Prefs::SetDefaultPath(dir_ / "prefs.json");
    Config::Debug = true;
    ASSERT_TRUE(engine::ContentStore::Of(h.world()).AddCatalogue(BankFolder() / "catalogue.json"));
  }
  void TearDown() override {
    // Config::Debug is global and would otherwise stay on for the tests that follow.
    Config::Debug = false;
    std::filesystem::remove_all(dir_);
  }
  // Completes the catalogue with the KREVVIN bank. It has to come before RunInit, which requests
  // the banks.
  void AddMissingBank() {
    ASSERT_TRUE(engine::ContentStore::Of(h.world()).AddCatalogue(BankFolder() / "catalogue_krevvin.json"));
  }
  // Runs Init to its end; the frames it took.
  int RunInit() {
    audio = AudioManager::CreateDefault(3);
    audio->StartRoutine(audio->Init());
    int frames = 0;
    // The frame limit turns an Init that never ends into a failed expectation instead of a hang.
    while (!audio->initDone() && frames < 2000) {
      h.StepFrame();
      ++frames;
    }
    return frames;
  }
  int CountLog(const std::string& text) const {
    int n = 0;
    // The comparison adds 0 or 1, so a line counts once however often it holds the text.
    for (const auto& l : h.logLines()) n += l.find(text) != std::string::npos;
    return n;
  }

  std::filesystem::path dir_;
  engine::HeadlessHarness h;
  AudioManager* audio = nullptr;
};

TEST_F(AudioManagerTest, AllBanksLoadAndTheStoredVolumesApply) {
  AddMissingBank();
  // Stored before Init so that the start has something to apply; master has no stored value here
  // and is expected at 0 dB.
  engine::Prefs::Default().SetFloat("musicVol", -12);
  int frames = RunInit();
  EXPECT_LT(frames, 20);  // no waiting for the time-out
  EXPECT_EQ(CountLog("Timeout with loading SoundBanks"), 0);
  EXPECT_EQ(CountLog("not loaded"), 0);
  BankContainer* banks = AudioManager::SoundBanks();
  ASSERT_NE(banks->Music, nullptr);
  // Thirteen faction banks and the five others (music, common UI, battle UI, attacks, effects)
  // make the eighteen that Init waits for.
  EXPECT_EQ(banks->allFactionSoundBanks.size(), 13u);
  EXPECT_FLOAT_EQ(audio->GetMusicVolumen(), -12);
  EXPECT_FLOAT_EQ(audio->GetMasterVolumen(), 0);
  // The first record for a unit type wins.
  EXPECT_EQ(banks->GetUnitAudioInfo(Unit::UnitType::KESTRANE).attackType, Attacks_SoundBank::AttackType::RANGED_BOW);
  // This unit's record comes from the KREVVIN bank, so the delay of 0.4 also shows that the second
  // catalogue was read.
  EXPECT_FLOAT_EQ(banks->GetUnitAudioInfo(Unit::UnitType::BEAST_OF_VRASMOTH).attackDelay, 0.4f);
}

TEST_F(AudioManagerTest, AMissingBankIsLoggedOnceAndStartUpGoesOnAfterTheTimeOut) {
  // AddMissingBank is left out on purpose: the catalogue knows seventeen of the eighteen banks.
  int frames = RunInit();
  EXPECT_EQ(CountLog("SoundBank 'FACTION_KREVVIN' not loaded! Status: Failed"), 1);
  EXPECT_EQ(CountLog("not loaded"), 1);
  EXPECT_EQ(CountLog("Timeout with loading SoundBanks"), 1);
  // Frames times frame time is simulated time. The two bounds show that the whole time-out was
  // waited for, and hardly more.
  EXPECT_GE(frames * h.frameTime(), 10.0f);
  EXPECT_LT(frames * h.frameTime(), 10.5f);
  BankContainer* banks = AudioManager::SoundBanks();
  EXPECT_EQ(banks->allFactionSoundBanks.size(), 12u);
  EXPECT_EQ(banks->allFactionSoundBanks.count(Faction::Type::KREVVIN), 0u);
  // The missing bank's unit falls back to the zero record: light attacks, metal hits.
  EXPECT_EQ(&banks->GetAttackSoundFromUnit(Unit::UnitType::BEAST_OF_VRASMOTH), &banks->Attacks->lightAttack);
  EXPECT_EQ(&banks->GetHitSoundFromUnit(Unit::UnitType::BEAST_OF_VRASMOTH), &banks->Attacks->hitMetal);
}

// Starts each test after a finished Init with all banks loaded. The base SetUp must run first,
// since it registers the main catalogue and the preferences path.
class AudioPlayTest : public AudioManagerTest {
 protected:
  void SetUp() override {
    AudioManagerTest::SetUp();
    AddMissingBank();
    RunInit();
    banks = AudioManager::SoundBanks();
  }
  BankContainer* banks = nullptr;
};

TEST_F(AudioPlayTest, ContainerFallbacks) {
  using SB = UIBattle_SoundBank::SoundTypeBattle;
  using SC = UICommon_SoundBank::SoundType;
  // The look-ups return references to bank members, so comparing addresses tells which container
  // was chosen. There are nineteen battle sounds, 0 to 18, so 19 is the first value past the end.
  EXPECT_EQ(&banks->GetBattleUISound(static_cast<SB>(19)), &banks->UI_Battle->playClicked);
  EXPECT_EQ(&banks->GetBattleUISound(SB::SELL_UNIT), &banks->UI_Battle->sellUnit);
  EXPECT_EQ(&banks->GetCommonUISound(static_cast<SC>(-1)), &banks->UI_Common->buttonConfirm);
  // 21 and, below, 6 are again one past the last entry of their tables.
  EXPECT_EQ(&banks->Attacks->GetAudioContainer(static_cast<Attacks_SoundBank::AttackType>(21)),
            &banks->Attacks->clubAttack);
  EXPECT_EQ(&banks->Attacks->GetHitAudioContainer(static_cast<Attacks_SoundBank::HitType>(6)),
            &banks->Attacks->hitGeneric);
  EXPECT_EQ(&banks->GetAttackSoundFromUnit(Unit::UnitType::VINDICAR), &banks->Attacks->lightAttack);

  const AudioContainerSoundArray& shop = banks->GetBattleUISound(SB::SHOP_OPEN);
  // An index without a clip still returns a source but starts nothing on it. The source therefore
  // stays free, and both rounds and the valid play after them get source 0.
  for (int index : {-1, 1}) {
    engine::AudioSource* s = shop.Play(index, nullptr);
    EXPECT_EQ(s, audio->soundSources[0]) << index;
    EXPECT_FALSE(s->isPlaying()) << index;
  }
  engine::AudioSource* s = shop.Play(0, nullptr);
  EXPECT_TRUE(s->isPlaying());
  // Groups are indexed by channel: battle UI sounds leave through index 4, attack sounds through
  // index 0.
  EXPECT_EQ(s->outputAudioMixerGroup(), audio->mixerGroups[4]);
}

TEST_F(AudioPlayTest, SourcesPoolDelaysAndTakeOver) {
  const AudioContainerSoundArray& attack = banks->Attacks->lightAttack;
  engine::AudioSource* delayed = attack.PlayWithDelay(0, 1.0f, nullptr);
  EXPECT_EQ(delayed, audio->soundSources[0]);
  EXPECT_TRUE(delayed->isPlaying());  // held by the silence
  // Source 0 counts as busy although its real clip has not begun, so the next play must move on to
  // source 1.
  engine::AudioSource* second = attack.Play(1, nullptr);
  EXPECT_EQ(second, audio->soundSources[1]);
  // Just past the delay of 1 s: the held source now carries the attack clip and the call has left
  // the pending set.
  h.StepSeconds(1.1);
  EXPECT_EQ(delayed->clip(), attack.clips[0]);
  EXPECT_EQ(delayed->outputAudioMixerGroup(), audio->mixerGroups[0]);
  EXPECT_TRUE(audio->delayedSoundCallIDs.empty());

  // The second sound ended meanwhile; then every source is busy and the first is taken over.
  EXPECT_EQ(attack.Play(0, nullptr), audio->soundSources[1]);
  EXPECT_EQ(attack.Play(0, nullptr), audio->soundSources[2]);
  engine::AudioSource* fourth = banks->UI_Battle->shopOpen.Play(0, nullptr);
  EXPECT_EQ(fourth, audio->soundSources[0]);
  EXPECT_EQ(fourth->clip(), banks->UI_Battle->shopOpen.clips[0]);

  // Completion after the clip's length.
  bool done = false;
  // Empties the pool first, so the timing below starts on a free source.
  audio->StopSoundPlayback();
  banks->UI_Common->buttonDown.Play(0, [&] { done = true; });
  // The clip's length lies between 0.4 and 0.6 s: the callback must not have run at the first
  // check and must have run at the second.
  h.StepSeconds(0.4);
  EXPECT_FALSE(done);
  h.StepSeconds(0.2);
  EXPECT_TRUE(done);
}

TEST_F(AudioPlayTest, MusicChangesFadeTheOldMusicAndSameMusicIsLeftAlone) {
  const AudioContainerMusic& menu = banks->Music->menu;
  const AudioContainerMusic& battle = banks->Music->battle;
  engine::AudioSource* music = audio->musicSource;
  menu.Play();
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(music->clip(), menu.clip);
  EXPECT_FLOAT_EQ(music->volume(), 0.8f);
  h.StepSeconds(1);
  menu.Play();
  EXPECT_EQ(music->playCount(), 1);  // not restarted

  battle.Play();
  // Halfway down from 0.8 the volume is 0.4 and the old clip is still in place; the clip is
  // swapped only when the fade is over.
  h.StepSeconds(0.25);
  EXPECT_EQ(music->clip(), menu.clip);
  EXPECT_NEAR(music->volume(), 0.4f, 0.05f);
  // A second change while the fade runs replaces the fade; one tween drives the volume.
  battle.Play();
  // Read after the second Play, so it names the replacing fade. The 0.55 s that follow are counted
  // from that restart, not from the first change.
  engine::TweenId fade = audio->musicFadeTweenId;
  h.StepSeconds(0.55);
  EXPECT_FALSE(engine::Tweens::IsRunning(fade));
  EXPECT_EQ(music->clip(), battle.clip);
  EXPECT_FLOAT_EQ(music->volume(), 0.6f);
  EXPECT_TRUE(music->isPlaying());

  // Holding the clip without playing it: it starts again.
  music->Stop();
  battle.Play();
  EXPECT_TRUE(music->isPlaying());
}

TEST_F(AudioPlayTest, VolumesAndMuteSwitches) {
  // Half gain is 20 * log10(0.5) = -6.0206 dB. The logarithm of 0 or -1 is not finite, and 1e-9
  // would give -180 dB; all three are held at the floor of -80.
  struct Case {
    float slider, dB;
  } cases[] = {{1.0f, 0.0f}, {0.5f, -6.0206f}, {0.0f, -80.0f}, {-1.0f, -80.0f}, {1e-9f, -80.0f}};
  for (const Case& c : cases) {
    audio->SetMasterVolume(c.slider);
    EXPECT_NEAR(audio->GetMasterVolumen(), c.dB, 1e-3) << c.slider;
    EXPECT_TRUE(std::isfinite(audio->GetMasterVolumen()));
  }
  EXPECT_FLOAT_EQ(AudioManager::DecibelToLinear(0), 1.0f);
  // The plain formula would give 10^(-80/20) = 0.0001. The floor maps to exactly zero, so a slider
  // at its lowest position comes back there.
  EXPECT_FLOAT_EQ(AudioManager::DecibelToLinear(-80), 0.0f);

  audio->ToggleMuteSound(true);
  EXPECT_EQ(engine::Prefs::Default().GetInt("SoundMuted", -1), 1);
  // Unmuting this way leaves the stored 1 alone, so reading the preferences afterwards mutes the
  // sound sources again. Music and video are not part of this switch.
  audio->SetToggleMuteSound(false);
  audio->GetSoundMutedPrefs();
  for (auto* s : audio->soundSources) EXPECT_TRUE(s->mute());
  EXPECT_FALSE(audio->musicSource->mute());
  EXPECT_FALSE(audio->videoPlayerAudioSource->mute());
}

TEST_F(AudioPlayTest, IdleSourcesDropTheirClips) {
  banks->UI_Common->completion.Play(0, nullptr);
  // Lets the clip run out, so that its source is idle when the references are cleared.
  h.StepSeconds(1);
  audio->ClearUnusedReferencesOnAudioSources();
  for (auto* s : audio->soundSources) EXPECT_EQ(s->clip(), nullptr);
}

TEST_F(AudioPlayTest, ADelayedPlayCancelledWithoutAStopFreesItsSource) {
  const AudioContainerSoundArray& attack = banks->Attacks->lightAttack;
  struct Case {
    const char* how;
    // The last case goes round the manager and cancels its tweens by owner, so the hold must end
    // with the tween itself and not only in the manager's cancel methods.
    std::function<void()> cancel;
  } cases[] = {
      {"the sound list", [&] { audio->CancelDelayedPlaysSound(); }},
      {"every call", [&] { audio->CancelAllDelayedPlays(); }},
      {"the owner's tweens", [&] { engine::Tweens::CancelAll(audio); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // Frees the pool between the cases, so each round gets source 0 again.
    audio->StopSoundPlayback();
    engine::AudioSource* held = attack.PlayWithDelay(0, 5.0f, nullptr);
    ASSERT_EQ(held, audio->soundSources[0]);
    // Held for the whole delay, longer than the silence clip.
    h.StepSeconds(3);
    EXPECT_TRUE(held->isPlaying());
    // Asking for a free source reserves nothing: after the cancel the same question gives source 0
    // again.
    EXPECT_EQ(audio->GetFreeAudioSource(), audio->soundSources[1]);
    c.cancel();
    EXPECT_EQ(audio->GetFreeAudioSource(), held);
    h.StepFrame();
    EXPECT_FALSE(held->isPlaying());
    // About 6 s have now passed since the call, more than its delay of 5 s, so a surviving play
    // would have fired.
    h.StepSeconds(3);
    EXPECT_NE(held->clip(), attack.clips[0]);  // and the cancelled play never comes
  }
}

// With every source busy, later delayed plays share the first source: it stays held
// while any of its calls is pending, and goes free when the last one is cancelled.
TEST_F(AudioPlayTest, ASourceHeldByManyDelayedPlaysIsFreedByTheLastCancel) {
  const AudioContainerSoundArray& attack = banks->Attacks->lightAttack;
  std::vector<engine::AudioSource*> held;
  // The delays run from 5 to 10 s. Calls 0 to 2 take the three sources, and calls 3 to 5 find none
  // free and fall back to source 0.
  for (int i = 0; i < 6; ++i) held.push_back(attack.PlayWithDelay(0, 5.0f + float(i), nullptr));
  const std::size_t pool = audio->soundSources.size();
  for (std::size_t i = 0; i < pool; ++i) EXPECT_EQ(held[i], audio->soundSources[i]);
  for (std::size_t i = pool; i < held.size(); ++i) EXPECT_EQ(held[i], audio->soundSources[0]);
  ASSERT_EQ(audio->delayedSoundCallIDs.size(), held.size());
  std::vector<engine::TweenId> calls(audio->delayedSoundCallIDs.begin(), audio->delayedSoundCallIDs.end());
  // The set has no order. Tween ids grow as tweens are created, so sorting puts the ids in call
  // order and calls[i] belongs to held[i].
  std::sort(calls.begin(), calls.end());
  // Source 0 holds calls 0, 3, 4 and 5; source 1 holds call 1.
  for (engine::TweenId call : {calls[3], calls[4], calls[1]}) engine::Tweens::Cancel(call);
  // Source 0 had four holds and lost two, so calls 0 and 5 keep it; source 1 lost its only one.
  EXPECT_TRUE(audio->soundSources[0]->isPlaying());
  EXPECT_FALSE(audio->soundSources[1]->isPlaying());
  EXPECT_EQ(audio->GetFreeAudioSource(), audio->soundSources[1]);
  engine::Tweens::Cancel(calls[0]);
  EXPECT_TRUE(audio->soundSources[0]->isPlaying());  // call 5 still holds it
  engine::Tweens::Cancel(calls[5]);
  EXPECT_FALSE(audio->soundSources[0]->isPlaying());
  EXPECT_EQ(audio->delayedSoundCallIDs.size(), 1u);  // call 2, on source 2, fires
  // Call 2 was given 5 + 2 = 7 s, so 8 s are enough for it to fire. Source 0 must stay without the
  // attack clip, as its four calls were all cancelled.
  h.StepSeconds(8);
  EXPECT_EQ(audio->soundSources[2]->clip(), attack.clips[0]);
  EXPECT_NE(audio->soundSources[0]->clip(), attack.clips[0]);
  EXPECT_TRUE(audio->delayedSoundCallIDs.empty());
}

TEST_F(AudioPlayTest, TheDefaultMixerFeedsEachVolumeIntoItsOwnSources) {
  banks->Music->menu.Play();
  engine::AudioSource* ui = banks->UI_Common->buttonDown.Play(0, nullptr);
  engine::AudioSource* music = audio->musicSource;
  // The containers set their own volumes, so these are read first and the expected gains are
  // factors on top of them.
  const float uiVolume = ui->volume(), musicVolume = music->volume();
  // Gains multiply along the path to the output: with master and music at 0.5 the music gets 0.5 *
  // 0.5 = 0.25, while the UI sound, with effects at 1, gets 0.5.
  struct Case {
    float master, music, effects;
    float musicGain, uiGain;
  } cases[] = {
      {1, 1, 1, 1, 1}, {0, 1, 1, 0, 0},  // master at its lowest: -80 dB silences everything
      {1, 0, 1, 0, 1},                   // music muted: the effects stay at full gain
      {1, 1, 0, 1, 0}, {0.5f, 0.5f, 1, 0.25f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.master << " " << c.music << " " << c.effects);
    audio->SetMasterVolume(c.master);
    audio->SetMusicVolume(c.music);
    audio->SetEffectsVolume(c.effects);
    EXPECT_NEAR(music->effectiveGain(), musicVolume * c.musicGain, 1e-4);
    EXPECT_NEAR(ui->effectiveGain(), uiVolume * c.uiGain, 1e-4);
  }
  // The video's sound follows the master level only.
  audio->SetMasterVolume(0.5f);
  audio->SetMusicVolume(0);
  audio->SetEffectsVolume(0);
  EXPECT_NEAR(audio->videoPlayerAudioSource->effectiveGain(), 0.5f, 1e-4);
}

}  // namespace
}  // namespace Skarnvald
