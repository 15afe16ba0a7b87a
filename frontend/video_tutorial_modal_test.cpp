/*
 * Opens the tutorial dialog in a simulated world, presses its buttons through pointer input and
 * checks what a player would see: the dots, arrows, texts and clip settings of the current step.
 * The fixture gives each test its own preferences file and a ready video service, because the
 * dialog plays clips and may save that the tutorial is done. A test for tutorial mode must enter
 * it before opening the dialog, as the block on hiding is decided at set-up. One test loads both
 * layouts directly and checks that their references and steps are filled in.
 */
#include "frontend/video_tutorial_modal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/media/video_manager.h"
#include "app/media/video_player_controller.h"
#include "app/pages/modal_manager.h"
#include "app/pages/page_manager.h"
#include "app/startup/game_manager.h"
#include "app/widgets/button_click_behaviour.h"
#include "app/widgets/page_element_speech_bubble.h"
#include "app/widgets/scroll_indicator.h"
#include "engine/core/node.h"
#include "engine/data/prefs.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_input.h"
#include "engine/ui/raw_image.h"
#include "frontend/testdata/front_end_dialog_fixture.h"
#include "frontend/video_tutorial_button.h"
#include "online/data_manager.h"
#include "text/translated_term.h"

namespace Skarnvald {
namespace {

using VideoType = ContentAddressHelper::VideoType;

class VideoTutorialTest : public testing_env::FrontEndDialogTest {
 protected:
  void SetUp() override {
    FrontEndDialogTest::SetUp();
    // The test name in the path keeps one test's preferences out of another's, and removing the
    // directory first clears what an aborted run may have left.
    dir_ = std::filesystem::temp_directory_path() /
           ("skv_videotut_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    engine::Prefs::SetDefaultPath(dir_ / "prefs.json");
    // The shipped clips, by the video service the start-up makes.
    videos = engine::Node::Create("Asset Manager")->AddComponent<VideoManager>();
    bool ready = false;
    videos->StartRoutine(videos->Init([&] { ready = true; }));
    // Init runs as a routine, so the world has to be stepped until it calls back. A fatal failure
    // here makes GoogleTest skip the test body.
    ASSERT_TRUE(harness.StepUntil([&] { return ready; }, 20));
    ASSERT_NE(GUIManager::Video(), nullptr);
    GUIManager::Video()->videoManager = videos;
  }
  void TearDown() override {
    // The path is moved away before the directory is deleted, so that the store no longer points
    // into it.
    engine::Prefs::SetDefaultPath(std::filesystem::temp_directory_path() / "skv_videotut_unused.json");
    std::filesystem::remove_all(dir_);
  }
  // Opens the dialog through the help hub's button.
  VideoTutorial_Modal* Open() {
    VideoTutorialButton::OpenVideoTutorial();
    VideoTutorial_Modal* opened = nullptr;
    // Loading and the opening animation take frames, so the dialog is looked up anew on every
    // step. The result is null if no tutorial dialog is current when the waiting ends.
    harness.StepUntil(
        [&] {
          opened = dynamic_cast<VideoTutorial_Modal*>(GUIManager::Modal()->CurrentModal());
          return opened && !GUIManager::Modal()->IsAnimating();
        },
        120);
    return opened;
  }
  // Starts the game as a player who has not finished the tutorial.
  void EnterTutorialMode() {
    auto* gm = engine::Node::Create("Game Manager")->AddComponent<GameManager>();
    // The start routine is off so that the game starts when the test calls StartGame, with the
    // stub services already in place.
    gm->runStartRoutine = false;
    GameManager::services().tutorialCompleted = [] { return false; };
    GameManager::services().userName = [] { return std::string("Player"); };
    gm->FirstPageAfterConnect = PageState::HOW_TO;  // a page that opens no dialog of its own
    gm->StartGame(false);
    ASSERT_TRUE(GameManager::IsInTutorialMode());
    // The start shows a page; its switch is over before the dialog opens.
    ASSERT_TRUE(harness.StepUntil([] { return !GUIManager::Page()->IsShowing(); }, 600));
  }
  // Together with DotOn this proves that exactly one dot is lit: the right one is on and the count
  // is 1.
  static int DotsOn(const VideoTutorial_Modal& m) {
    int on = 0;
    for (const auto& dot : m.Indicators()) on += dot.Get()->isSelectedObject.Get()->activeSelf();
    return on;
  }
  static bool DotOn(const VideoTutorial_Modal& m, int i) {
    return m.Indicators()[static_cast<std::size_t>(i)].Get()->isSelectedObject.Get()->activeSelf();
  }
  // Taps the centre of the button instead of calling its handler, so the wiring done in Setup is
  // tested too. A failed assertion returns from this helper only, and the test goes on.
  void Tap(engine::Weak<ButtonClickBehaviour> button) {
    ASSERT_TRUE(button.Get());
    ASSERT_TRUE(engine::PointerInput::Tap(engine::PointerInput::CenterOf(*button.Get()->node())));
    harness.StepFrame();
    // Past the buttons' guard against double clicks.
    harness.StepSeconds(ButtonClickBehaviour::ANTI_DOUBLE_CLICK_TIMER * 2);
  }
  // Gives an empty string when the file does not exist, so a search in it then fails.
  std::string PrefsText() const {
    std::ifstream in(dir_ / "prefs.json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::filesystem::path dir_;
  VideoManager* videos = nullptr;
};

TEST_F(VideoTutorialTest, TheFirstStepShowsItsClipTextAndDot) {
  VideoTutorial_Modal* m = Open();
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->NumberOfSteps(), 3);
  EXPECT_EQ(m->currentIndex, 0);
  ASSERT_EQ(m->Indicators().size(), 3u);
  EXPECT_TRUE(DotOn(*m, 0));
  EXPECT_EQ(DotsOn(*m), 1);
  EXPECT_FALSE(m->leftArrow.Get()->activeSelf());
  EXPECT_TRUE(m->rightArrow.Get()->activeSelf());
  EXPECT_EQ(m->nextButtonLabel.Get()->text(), TranslatedTerm::Common::Next());
  EXPECT_EQ(m->speechBubble.Get()->labelHeader.Get()->text(), m->tutorialSteps[0].header);
  EXPECT_EQ(m->speechBubble.Get()->labelDescription.Get()->text(), m->tutorialSteps[0].description);

  // The step's clip loops inside the dialog's picture, not full screen.
  VideoPlayerController* video = GUIManager::Video();
  const auto& settings = video->CurrentPlaybackSettings;
  EXPECT_EQ(settings.Type, VideoType::TUTORIAL_SHOP);
  EXPECT_TRUE(settings.CustomTarget == m->videoTarget);
  EXPECT_FALSE(settings.IsFullscreen);
  EXPECT_TRUE(settings.Loop);
  // Started into the dialog's picture (this world decodes nothing, so the clip has no
  // length and does not run on: the client's decoder is not here).
  int started = 0;
  // Counting starts after the dialog has opened, so 0 is accepted for a clip that started earlier;
  // 2 would mean it had been started again.
  auto sub = video->videoPlayer->started.Add([&](engine::VideoPlayer&) { ++started; });
  ASSERT_TRUE(harness.StepUntil([&] { return video->videoPlayer->isPrepared(); }, 120));
  EXPECT_LE(started, 1);
  EXPECT_EQ(video->videoPlayer->clip()->name(), "Videos/Video_TutorialShop");
  EXPECT_TRUE(video->videoPlayer->isLooping());
  EXPECT_EQ(m->videoTarget.Get()->texture(), video->videoPlayer->texture());
  EXPECT_FALSE(GUIManager::Modal()->BlockHide());  // outside the tutorial
}

TEST_F(VideoTutorialTest, ArrowsAndTheNextButtonPageThroughTheSteps) {
  VideoTutorial_Modal* m = Open();
  ASSERT_NE(m, nullptr);
  struct Case {
    const char* press;  // "<", ">", "next", or "-" for SwitchVideo(-1) where the arrow is hidden
    int index;
    VideoType clip;
  };
  // Each row continues from where the last one ended, so their order matters: the index runs 0, 1,
  // 2, 1, 2, 1, 0, 1.
  const Case cases[] = {
      {"-", 0, VideoType::TUTORIAL_SHOP},  // left on the first step stays there
      {">", 1, VideoType::TUTORIAL_BOARD},    {">", 2, VideoType::TUTORIAL_BATTLE},
      {"<", 1, VideoType::TUTORIAL_BOARD},    {"next", 2, VideoType::TUTORIAL_BATTLE},
      {"<", 1, VideoType::TUTORIAL_BOARD},    {"<", 0, VideoType::TUTORIAL_SHOP},
      {"next", 1, VideoType::TUTORIAL_BOARD},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.press) + " -> " + std::to_string(c.index));
    const std::string p = c.press;
    if (p == "<")
      Tap(m->buttonLeftArrow);
    else if (p == ">")
      Tap(m->buttonRightArrow);
    else if (p == "next")
      Tap(m->nextButton);
    else
      m->SwitchVideo(-1);
    EXPECT_EQ(m->currentIndex, c.index);
    EXPECT_TRUE(DotOn(*m, c.index));
    EXPECT_EQ(DotsOn(*m), 1);
    EXPECT_EQ(m->leftArrow.Get()->activeSelf(), c.index > 0);
    EXPECT_EQ(m->rightArrow.Get()->activeSelf(), c.index < 2);  // hidden on the last step
    EXPECT_EQ(m->nextButtonLabel.Get()->text(),
              c.index == 2 ? TranslatedTerm::Common::GotIt() : TranslatedTerm::Common::Next());
    EXPECT_EQ(m->speechBubble.Get()->labelHeader.Get()->text(),
              m->tutorialSteps[static_cast<std::size_t>(c.index)].header);
    EXPECT_EQ(GUIManager::Video()->CurrentPlaybackSettings.Type, c.clip);
  }
  // Far past either end still lands on a step.
  m->SwitchVideo(10);
  // The table ended on index 1, so the sum is 11, clamped to 2; the next call gives 2 - 10 = -8,
  // clamped to 0.
  EXPECT_EQ(m->currentIndex, 2);
  m->SwitchVideo(-10);
  EXPECT_EQ(m->currentIndex, 0);
  EXPECT_EQ(DotsOn(*m), 1);
  // Dots outside the row change nothing.
  m->SetIndicator(3, true);
  // The three dots have indexes 0 to 2, so 3 and -1 are the nearest values outside the row.
  m->SetIndicator(-1, true);
  EXPECT_EQ(DotsOn(*m), 1);
}

TEST_F(VideoTutorialTest, GotItOnTheLastStepClosesTheDialogEvenWhenHidingIsBlocked) {
  VideoTutorial_Modal* m = Open();
  ASSERT_NE(m, nullptr);
  // Blocking is switched on by hand because Setup does so only in tutorial mode. The last press
  // must still close the dialog, through Hide(true).
  GUIManager::Modal()->BlockHide(true);
  Tap(m->nextButton);
  Tap(m->nextButton);
  EXPECT_EQ(m->currentIndex, 2);
  VideoPlayerController* video = GUIManager::Video();
  ASSERT_TRUE(harness.StepUntil([&] { return video->videoPlayer->isPrepared(); }, 120));
  EXPECT_EQ(video->videoPlayer->clip()->name(), "Videos/Video_TutorialBattle");
  engine::Node* graphics = m->nextButtonGraphics.Get();
  // The Tap helper would go on stepping time until the brief shrink might be over, so this press
  // is made directly and checked one frame later.
  ASSERT_TRUE(engine::PointerInput::Tap(engine::PointerInput::CenterOf(*m->nextButton.Get()->node())));
  harness.StepFrame();
  EXPECT_LT(graphics->localScale().x, 1.0f);  // the press effect
  ASSERT_TRUE(harness.StepUntil([&] { return GUIManager::Modal()->CurrentModal() == nullptr; }, 120));
  // Outside the tutorial nothing is marked, and the clip went with the dialog.
  EXPECT_FALSE(DataManager::TutorialIsCompleted());
  EXPECT_FALSE(video->IsPlaying());
  EXPECT_EQ(video->videoPlayer->clip(), nullptr);
}

TEST_F(VideoTutorialTest, InTheTutorialTheLastStepMarksItCompletedInThePreferencesFile) {
  // This has to come before Open, since Setup asks for the mode when it decides whether to block
  // hiding.
  EnterTutorialMode();
  VideoTutorial_Modal* m = Open();
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(GUIManager::Modal()->BlockHide());
  int closed = 0;
  m->OnClose = [&] { ++closed; };
  // An ordinary hide request leaves it open.
  GUIManager::Modal()->Hide(false);
  harness.StepFrames(30);
  EXPECT_EQ(GUIManager::Modal()->CurrentModal(), m);

  Tap(m->nextButton);
  EXPECT_EQ(m->currentIndex, 1);
  Tap(m->nextButton);
  // Two presses only page from step 0 to step 2; the hand-over belongs to the third.
  EXPECT_EQ(closed, 0);
  EXPECT_FALSE(DataManager::TutorialIsCompleted());
  ASSERT_EQ(m->currentIndex, 2);
  ASSERT_TRUE(GameManager::IsInTutorialMode());
  Tap(m->nextButton);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(m->speechBubble.Get()->labelHeader.Get()->text(), "GET READY TO BATTLE!");
  EXPECT_EQ(m->speechBubble.Get()->labelDescription.Get()->text(), "");
  EXPECT_FALSE(m->nextButton.Get()->node()->activeSelf());
  // Finishing in tutorial mode does not hide the dialog, which stays current with its button gone.
  EXPECT_EQ(GUIManager::Modal()->CurrentModal(), m);
  EXPECT_TRUE(DataManager::TutorialIsCompleted());
  // Written to the file: a new store reading it finds the flag.
  EXPECT_NE(PrefsText().find(DataManager::PREFS_TUTORIAL_COMPLETED), std::string::npos);
  engine::Prefs::SetDefaultPath(dir_ / "prefs.json");
  EXPECT_TRUE(DataManager::TutorialIsCompleted());
}

// The dialog skips a missing arrow, label or bubble without a message, so a reference left out of
// a layout is caught here, in both orientations.
TEST_F(VideoTutorialTest, BothLayoutsHoldEveryPart) {
  for (bool landscape : {true, false}) {
    SCOPED_TRACE(landscape ? "landscape" : "portrait");
    std::string error;
    auto t =
        engine::ContentStore::Of(harness.world())
            .LoadTemplateNow(landscape ? "Modals/VideoTutorial Landscape" : "Modals/VideoTutorial Portrait", error);
    ASSERT_TRUE(t) << error;
    engine::Node* root = t->Instantiate();
    auto* m = root->GetComponent<VideoTutorial_Modal>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->ContentFormatIsLandscape(), landscape);
    EXPECT_FALSE(m->closeOnBackgroundClick);
    EXPECT_TRUE(m->videoTarget.Get() && m->speechBubble.Get() && m->buttonRightArrow.Get() &&
                m->buttonLeftArrow.Get() && m->nextButton.Get() && m->rightArrow.Get() && m->leftArrow.Get() &&
                m->layoutGroup.Get() && m->indicatorTemplate.Get() && m->nextButtonGraphics.Get() &&
                m->nextButtonLabel.Get());
    ASSERT_EQ(m->tutorialSteps.size(), 3u);
    for (const auto& step : m->tutorialSteps) {
      EXPECT_FALSE(step.header.empty());
      EXPECT_FALSE(step.description.empty());
      // Checks that the clip's address is known to the video service; nothing is played.
      EXPECT_TRUE(videos->VideoAddressExists(ContentAddressHelper::GetVideoAddressFromType(step.videoType)));
    }
    // Instantiate put the dialog in the world directly, not through the modal manager, so the test
    // has to remove it itself.
    engine::Destroy(root);
  }
}

}  // namespace
}  // namespace Skarnvald
