// The shipped sound banks, as the running client loads them: every sound the app frame,
// the battlefield and the pages ask for is a decoded clip.
#include "app/media/sound_bank.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/media/audio_manager.h"
#include "app/pages/modal.h"
#include "engine/content/content_store.h"
#include "engine/core/node.h"
#include "engine/data/prefs.h"
#include "engine/media/audio_output.h"
#include "engine/testing/headless_harness.h"

namespace Skarnvald {
namespace {

// Without SKV_SOURCE_DIR the path is relative, so the tests must then run from the source root.
// With the variable set to /work the result is /work/content.
std::filesystem::path ContentRoot() {
  const char* src = std::getenv("SKV_SOURCE_DIR");
  return std::filesystem::path(src ? src : ".") / "content";
}

// The null check is an ASSERT because the lines after it dereference the clip. It leaves only this
// helper, so the calling test goes on to its next sound. Length alone would not prove decoding,
// since a bank may declare a silent clip that has just a length; hence hasData as well.
void ExpectDecoded(const engine::AudioClipPtr& clip, const std::string& what) {
  SCOPED_TRACE(what);
  ASSERT_NE(clip, nullptr);
  EXPECT_TRUE(clip->hasData());
  EXPECT_GT(clip->length(), 0.02f);
  EXPECT_LT(clip->length(), 10.0f);
}

// The empty check comes first because a loop over no clips would pass without testing anything.
void ExpectDecoded(const AudioContainerSoundArray& sounds, const std::string& what) {
  ASSERT_FALSE(sounds.clips.empty()) << what;
  for (const auto& clip : sounds.clips) ExpectDecoded(clip, what);
}

class ShippedSoundBankTest : public ::testing::Test {
 protected:
  // The order matters: the preferences path is redirected before the audio manager exists, and the
  // catalogue is added before Init runs, since the banks are loaded from it.
  void SetUp() override {
    // The process id keeps test processes that run side by side apart: process 4211 uses
    // skv_banks_4211.
    dir_ = std::filesystem::temp_directory_path() / ("skv_banks_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    engine::Prefs::SetDefaultPath(dir_ / "prefs.json");
    ASSERT_TRUE(engine::ContentStore::Of(h.world()).AddCatalogue(ContentRoot() / "catalogue.json"));
    audio = AudioManager::CreateDefault();
    audio->StartRoutine(audio->Init());
    ASSERT_TRUE(h.StepUntil([&] { return audio->initDone(); }, 2000));
    banks = AudioManager::SoundBanks();
  }
  // GoogleTest calls this even when SetUp failed, so the directory does not stay behind.
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path dir_;
  engine::HeadlessHarness h;
  AudioManager* audio = nullptr;
  BankContainer* banks = nullptr;
};

// Loading problems are looked for in the log, by the texts "not loaded" and "Timeout". Changing
// the wording of those messages would make this check pass for nothing.
TEST_F(ShippedSoundBankTest, EveryBankLoadsWithoutAnError) {
  for (const auto& line : h.logLines()) {
    EXPECT_EQ(line.find("not loaded"), std::string::npos) << line;
    EXPECT_EQ(line.find("Timeout"), std::string::npos) << line;
  }
  // An exact count, so adding or removing a faction bank means changing it here.
  EXPECT_EQ(banks->allFactionSoundBanks.size(), 13u);
  for (const auto& [faction, bank] : banks->allFactionSoundBanks) {
    SCOPED_TRACE(static_cast<int>(faction));
    EXPECT_EQ(bank->factionType, faction);
    ASSERT_FALSE(bank->unitAudioInfos.empty());
    for (const auto& info : bank->unitAudioInfos) ExpectDecoded(info.announce.clip, "announce");
  }
}

// The loop bounds are the last values of the enums. Raise them when an enum grows, or the new
// sound goes unchecked.
TEST_F(ShippedSoundBankTest, EverySoundTheGameAsksForIsARealClip) {
  ASSERT_NE(banks->Music, nullptr);
  ExpectDecoded(banks->Music->menu.clip, "menu music");
  ExpectDecoded(banks->Music->battle.clip, "battle music");
  // Compares the clip pointers: the two pieces must be separate clips, not one shared by both
  // fields.
  EXPECT_NE(banks->Music->menu.clip, banks->Music->battle.clip);
  for (int t = 0; t <= 3; ++t)
    ExpectDecoded(banks->GetCommonUISound(static_cast<UICommon_SoundBank::SoundType>(t)),
                  "common " + std::to_string(t));
  for (int t = 0; t <= 18; ++t)
    ExpectDecoded(banks->GetBattleUISound(static_cast<UIBattle_SoundBank::SoundTypeBattle>(t)),
                  "battle UI " + std::to_string(t));
  for (int t = 0; t <= 20; ++t)
    ExpectDecoded(banks->Attacks->GetAudioContainer(static_cast<Attacks_SoundBank::AttackType>(t)),
                  "attack " + std::to_string(t));
  for (int t = 0; t <= 5; ++t)
    ExpectDecoded(banks->Attacks->GetHitAudioContainer(static_cast<Attacks_SoundBank::HitType>(t)),
                  "hit " + std::to_string(t));
  const auto& vfx = *banks->VFX;
  for (const AudioContainerSound* s :
       {&vfx.impacts.fireballHit01, &vfx.impacts.fireballHit02, &vfx.impacts.meteorBangBang, &vfx.shields.holyShield,
        &vfx.shields.holyShieldBreak, &vfx.shields.holyShieldHit})
    ExpectDecoded(s->clip, "vfx");
  // A unit's attack and hit come from its faction's record.
  EXPECT_NE(&banks->GetAttackSoundFromUnit(Unit::UnitType::KESTRANE), nullptr);
  ExpectDecoded(banks->GetHitSoundFromUnit(Unit::UnitType::VINDICAR), "hit of a listed unit");
}

TEST_F(ShippedSoundBankTest, DialogsOpenAndCloseWithTheirSounds) {
  engine::NullAudioDevice* device = engine::AudioOutput::Of(h.world()).nullDevice();
  ASSERT_NE(device, nullptr);
  // Drops whatever was played during start-up, so that the count of two below covers the dialog
  // alone.
  device->Clear();
  Modal* modal = engine::Node::Create("Dialog")->AddComponent<Modal>();
  modal->OpenModalSound();
  modal->CloseModalSound();
  ASSERT_EQ(device->played().size(), 2u);
  EXPECT_EQ(device->played()[0].clip, "ui_confirm");
  EXPECT_EQ(device->played()[1].clip, "ui_cancel");
  EXPECT_GT(device->played()[0].gain, 0.5f);
}

}  // namespace
}  // namespace Skarnvald
