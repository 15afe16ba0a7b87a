/*
 * Exercises the settings dialog with clicks, drags and back actions, then compares three places
 * that must agree: the widgets, the live audio mixer and the preferences file. The mixer and the
 * file hold decibels while the sliders hold a fraction from 0 to 1, so most expected values are
 * conversions between the two. Later tests follow the quit question, its ways back to the menu and
 * the quit action itself.
 */
#include "app/dialogs/settings_menu_modal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "app/dialogs/testdata/dialog_test_fixture.h"
#include "battle/battle_engine.h"
#include "battle/battle_manager.h"
#include "engine/core/world.h"
#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "game/settings/config.h"

namespace Skarnvald {
namespace {

using frame_test::Recorded;

constexpr float kHalfDb = -6.0206f;      // 20 log10(0.5)
constexpr float kQuarterDb = -12.0412f;  // 20 log10(0.25)

class SettingsMenuTest : public dialog_test::DialogTest {
 protected:
  void SetUp() override { DialogTest::SetUp(); }
  // The quit confirmation asks the world's loop to end.
  static bool QuitRequested() { return engine::World::Current() && engine::World::Current()->quitRequested(); }
  // Opened the way the top bar and the back action open it.
  SettingsMenu_Modal* Open() {
    // The checks here are EXPECTs because an ASSERT cannot be used in a function that returns a
    // value. After a failed check the test goes on, possibly with a null menu.
    BackLogic::OpenSettingsMenu();
    Settle();
    auto* menu = dynamic_cast<SettingsMenu_Modal*>(Modals().CurrentModal());
    EXPECT_NE(menu, nullptr);
    EXPECT_TRUE(Modals().ModalIsVisible());
    return menu;
  }
  // Takes decibels, where 0 is full volume (slider at 1). It writes to the mixer only, so the
  // preferences and an already open dialog do not change.
  void SetMixer(float master, float music, float effects) {
    audio->audioMixer->SetFloat("masterVol", master);
    audio->audioMixer->SetFloat("musicVol", music);
    audio->audioMixer->SetFloat("effectsVol", effects);
  }
};

TEST_F(SettingsMenuTest, OpensAtTheMixerLevels) {
  // Three different levels, so that a slider or label reading the wrong channel shows up.
  SetMixer(kHalfDb, kQuarterDb, AudioManager::MIN_VOLUME_DB);
  Open();
  EXPECT_NEAR(SliderNamed("Master Slider")->value(), 0.5f, 1e-4);
  EXPECT_NEAR(SliderNamed("Music Slider")->value(), 0.25f, 1e-4);
  EXPECT_EQ(SliderNamed("Sound Effects Slider")->value(), 0.0f);
  EXPECT_EQ(Text("Master Label"), "Master: 50");
  EXPECT_EQ(Text("Music Label"), "Music: 25");
  EXPECT_EQ(Text("Sound Effects Label"), "Sound effects: 0");
  EXPECT_EQ(Text("Version"), "App Version: " + Config::GetAppVersionString());
  EXPECT_EQ(ButtonText("Quit Button"), "QUIT");
  EXPECT_TRUE(Active("Menu"));
  EXPECT_FALSE(Active("Confirmation"));
}

TEST_F(SettingsMenuTest, SliderDragChangesTheMixerLiveAndBackButtonStoresIt) {
  SetMixer(0, 0, 0);
  Open();
  DragSlider("Music Slider", 0.25f);
  EXPECT_NEAR(SliderNamed("Music Slider")->value(), 0.25f, 1e-3);
  EXPECT_NEAR(audio->GetMusicVolumen(), kQuarterDb, 0.05);
  EXPECT_EQ(Text("Music Label"), "Music: 25");
  // 12345 is the default of StoredFloat, so getting it back means the key is absent from the file.
  EXPECT_EQ(StoredFloat("musicVol"), 12345);  // nothing stored while it is open

  ASSERT_TRUE(Click("Back Button").clicked);
  Settle();
  EXPECT_FALSE(Modals().ModalIsVisible());
  EXPECT_NEAR(StoredFloat("musicVol"), kQuarterDb, 0.05);
  // The sliders that were not dragged are stored as well: 0 is the mixer level, not the
  // missing-key default.
  EXPECT_EQ(StoredFloat("masterVol"), 0);
  EXPECT_EQ(StoredFloat("effectsVol"), 0);
}

TEST_F(SettingsMenuTest, SliderAtZeroIsTheLowestLevelNeverMinusInfinity) {
  SetMixer(0, 0, 0);
  Open();
  // -0.3 puts the pointer 30% of the slider's width to the left of it, and the value stops at 0.
  // The logarithm of 0 is minus infinity, so the mixer has to receive the lowest level instead.
  DragSlider("Master Slider", -0.3f);  // past the left end
  EXPECT_EQ(SliderNamed("Master Slider")->value(), 0.0f);
  EXPECT_EQ(audio->GetMasterVolumen(), AudioManager::MIN_VOLUME_DB);
  EXPECT_EQ(Text("Master Label"), "Master: 0");
  BackLogic::GoBack();
  Settle();
  const float stored = StoredFloat("masterVol");
  EXPECT_TRUE(std::isfinite(stored));
  EXPECT_EQ(stored, AudioManager::MIN_VOLUME_DB);

  // Opened again, the slider is back at its left end.
  Open();
  // Setup reads the level from the mixer, and the lowest decibel level has to convert back to
  // exactly 0.
  EXPECT_EQ(SliderNamed("Master Slider")->value(), 0.0f);
  EXPECT_EQ(Text("Master Label"), "Master: 0");
}

TEST_F(SettingsMenuTest, LiveLevelsAreStoredOnEveryKindOfClose) {
  struct Case {
    const char* name;
    std::function<void()> close;
  };
  // Each entry closes the open dialog in its own way. The quit case comes last because it leaves
  // the world's quit request set, which is checked once after the loop.
  const Case cases[] = {
      {"back button", [this] { EXPECT_TRUE(Click("Back Button").clicked); }},
      {"back action", [] { BackLogic::GoBack(); }},
      {"background click",
       [] {
         EXPECT_TRUE(engine::PointerInput::Tap({15, 15}).clicked);
       }},
      {"replaced by another dialog", [this] { Modals().SetModalAndShow(ModalType::TEST); }},
      {"quit confirmed",
       [this] {
         // The confirm button belongs to the panel that this first click brings up.
         EXPECT_TRUE(Click("Quit Button").clicked);
         Settle();
         EXPECT_TRUE(Click("Confirm Button").clicked);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Empties the file too, not just the values in memory, because StoredFloat reads the file.
    // Otherwise the levels stored in one round would satisfy the next.
    engine::Prefs::Default().DeleteAll();
    engine::Prefs::Default().Save();
    SetMixer(0, 0, 0);
    Open();
    DragSlider("Music Slider", 0.5f);
    DragSlider("Sound Effects Slider", 0.25f);
    c.close();
    Settle();
    EXPECT_NEAR(StoredFloat("musicVol"), kHalfDb, 0.05);
    EXPECT_NEAR(StoredFloat("effectsVol"), kQuarterDb, 0.05);
    EXPECT_EQ(StoredFloat("masterVol"), 0);
    // The replacing dialog is still open after its round, and interceptions may remain, so both
    // are removed before the next round opens the settings.
    Modals().HideInstantly();
    BackLogic::ClearStack(BackLogic::InterceptType::ALL);
  }
  EXPECT_TRUE(QuitRequested());
}

TEST_F(SettingsMenuTest, EachSliderFeedsItsOwnSourcesAndTheLevelsAreStored) {
  SetMixer(0, 0, 0);
  auto clip = std::make_shared<engine::AudioClip>("tone", 30.0f);
  audio->PlayClip(audio->musicSource, clip, 0.8f, false, MixerChannel::MUSIC, nullptr);
  engine::AudioSource* ui = audio->GetFreeAudioSource();
  ASSERT_NE(ui, nullptr);
  audio->PlayClip(ui, clip, 1.0f, false, MixerChannel::UI, nullptr);
  engine::AudioSource* hit = audio->GetFreeAudioSource();
  ASSERT_NE(hit, nullptr);
  // The first source is in use by now. Getting it again would make the next PlayClip take over the
  // UI sound, and two expectations would rest on one source.
  ASSERT_NE(hit, ui);
  audio->PlayClip(hit, clip, 0.5f, false, MixerChannel::HITS, nullptr);

  Open();
  DragSlider("Master Slider", 0.6f);
  DragSlider("Music Slider", 0.25f);
  DragSlider("Sound Effects Slider", 0.75f);
  ASSERT_TRUE(Click("Back Button").clicked);
  Settle();
  EXPECT_FALSE(Modals().ModalIsVisible());

  const float master = 0.6f, music = 0.25f, effects = 0.75f;
  EXPECT_NEAR(StoredFloat("masterVol"), 20 * std::log10(master), 0.05);
  EXPECT_NEAR(StoredFloat("musicVol"), 20 * std::log10(music), 0.05);
  EXPECT_NEAR(StoredFloat("effectsVol"), 20 * std::log10(effects), 0.05);

  struct Heard {
    const char* name;
    const engine::AudioSource* source;
    float gain;
  };
  // Expected gain is clip volume times channel times master: music 0.8 * 0.25 * 0.6 = 0.12, UI 1 *
  // 0.75 * 0.6 = 0.45, hit 0.5 * 0.75 * 0.6 = 0.225. The video source follows the master slider
  // alone, so 0.6.
  const Heard heard[] = {
      {"music", audio->musicSource, 0.8f * music * master},
      {"ui effect", ui, 1.0f * effects * master},
      {"hit effect", hit, 0.5f * effects * master},
      {"video", audio->videoPlayerAudioSource, master},
  };
  for (const Heard& h : heard) {
    SCOPED_TRACE(h.name);
    ASSERT_NE(h.source, nullptr);
    EXPECT_NEAR(h.source->effectiveGain(), h.gain, 0.005);
  }
}

TEST_F(SettingsMenuTest, QuitQuestionGoesBackToTheMenuBeforeItCloses) {
  SetMixer(0, 0, 0);
  Open();
  // Each way out of the question returns to the sliders, the dialog stays.
  const char* const ways[] = {"back action", "Cancel Button", "Close Button"};
  for (const char* way : ways) {
    SCOPED_TRACE(way);
    ASSERT_TRUE(Click("Quit Button").clicked);
    EXPECT_FALSE(Active("Menu"));
    EXPECT_TRUE(Active("Confirmation"));
    EXPECT_EQ(Text("Header"), "Quit Game?");
    EXPECT_EQ(Text("Description"), "Are you sure you want to quit the game?");
    EXPECT_EQ(ButtonText("Confirm Button"), "CONFIRM");
    // One close button: the question's, not the menu's beside it.
    EXPECT_TRUE(Active("Close Button"));
    EXPECT_FALSE(Active("Back Button"));
    // Converted to std::string to compare the text; == on two char pointers would compare
    // addresses.
    if (std::string(way) == "back action")
      BackLogic::GoBack();
    else
      EXPECT_TRUE(Click(way).clicked);
    Settle();
    EXPECT_TRUE(Active("Menu"));
    EXPECT_FALSE(Active("Confirmation"));
    EXPECT_TRUE(Active("Back Button"));
    EXPECT_TRUE(Modals().ModalIsVisible());
  }
  // With the question closed, this back reaches the dialog's own interception, which cancels it
  // and stores the levels, hence the 0 for music below.
  BackLogic::GoBack();
  Settle();
  EXPECT_FALSE(Modals().ModalIsVisible());
  EXPECT_FALSE(QuitRequested());
  EXPECT_EQ(StoredFloat("musicVol"), 0);
}

TEST_F(SettingsMenuTest, ConfirmingTheQuitRunsTheQuitAction) {
  Open();
  ASSERT_TRUE(Click("Quit Button").clicked);
  Settle();
  ASSERT_TRUE(Click("Confirm Button").clicked);
  // Checked before Settle: the quit action runs within the click, not in a later frame.
  EXPECT_TRUE(QuitRequested());
  Settle();
  EXPECT_FALSE(Modals().ModalIsVisible());
}

TEST_F(SettingsMenuTest, WhileAMatchStartsTheQuestionHidesTheQuitButtonUntilTheNextSetUp) {
  BattleManager::GetOrCreate("Battle Manager");
  ASSERT_NE(BattleManager::Engine(), nullptr);
  BattleManager::Engine()->SetEngineState(BattleEngine::State::INIT);
  Open();
  ASSERT_TRUE(Click("Quit Button").clicked);
  // Asks for activeSelf because the menu around the button is hidden too. Active() would be false
  // here even if the button itself had not been switched off.
  EXPECT_FALSE(Find("Quit Button")->activeSelf());
  BackLogic::GoBack();  // back to the sliders: the button stays hidden
  EXPECT_FALSE(Find("Quit Button")->activeSelf());
  // Set up again without closing, which shows that Setup alone brings the button back.
  static_cast<SettingsMenu_Modal*>(Modals().CurrentModal())->Setup();
  EXPECT_TRUE(Find("Quit Button")->activeSelf());
}

TEST(SettingsMenuModal, SliderTextRoundsToWholePercent) {
  EXPECT_EQ(SettingsMenu_Modal::SliderText("Master: ", AudioManager::DecibelToLinear(kHalfDb)), "Master: 50");
  // 0.004 is 0.4 percent and rounds down to 0; 0.996 is 99.6 percent and rounds up to 100.
  EXPECT_EQ(SettingsMenu_Modal::SliderText("Music: ", 0.004f), "Music: 0");
  EXPECT_EQ(SettingsMenu_Modal::SliderText("Music: ", 0.996f), "Music: 100");
  EXPECT_NEAR(AudioManager::LinearToDecibel(0.5f), kHalfDb, 1e-3);
}

}  // namespace
}  // namespace Skarnvald
