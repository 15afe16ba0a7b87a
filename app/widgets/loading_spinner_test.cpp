/*
 * Drives a LoadingSpinner frame by frame inside a GUI with real pages. The tests step time past
 * the fades and the time-out, then read the static active flag, the overlay's canvas and camera,
 * and the current page. Each test starts on the NEWS page, so a change to MAIN shows that the
 * time-out's default action ran.
 */
#include "app/widgets/loading_spinner.h"

#include <gtest/gtest.h>

#include "app/testdata/frame_test_fixture.h"
#include "engine/core/world.h"
#include "engine/media/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"

namespace Skarnvald {
namespace {

class LoadingSpinnerTest : public frame_test::FrameTest {
 protected:
  // The GUI and its first page come before the overlay, since the time-out and back navigation act
  // on the page manager. The main menu button is left unset, which the spinner has to tolerate
  // when it is enabled.
  void SetUp() override {
    FrameTest::SetUp();
    ASSERT_NE(MakeGui(), nullptr);
    ASSERT_TRUE(ShowAndWait(PageState::NEWS, true));
    overlay = engine::Canvas::CreateRoot("Loading Overlay", {1000, 1000});
    overlay->SetActive(false);  // fill the layout before it wakes
    spinner = overlay->AddComponent<LoadingSpinner>();
    spinner->overlayLayer = overlay->GetComponent<engine::Canvas>();
    spinner->overlayCamera = overlay->AddComponent<engine::Camera>();
    spinner->canvasGroup = overlay->AddComponent<engine::CanvasGroup>();
    spinner->spinningBall = engine::Canvas::CreateRectNode("Ball", overlay);
    spinner->labelLoading = engine::Canvas::CreateRectNode("Label", overlay)->AddComponent<engine::Label>();
    spinner->labelLoading->SetText("Loading...");
    overlay->SetActive(true);
  }

  // Canvas and camera are switched together, so a test for the layer being on needs both.
  bool LayerOn() { return spinner->overlayLayer->enabled() && spinner->overlayCamera->enabled(); }

  engine::Node* overlay = nullptr;
  LoadingSpinner* spinner = nullptr;
};

TEST_F(LoadingSpinnerTest, ShowFadesInAndBlocksBack) {
  EXPECT_FALSE(LoadingSpinner::LoadingSpinnerIsActive());
  EXPECT_FALSE(LayerOn());
  spinner->Show();
  EXPECT_TRUE(LoadingSpinner::LoadingSpinnerIsActive());
  EXPECT_TRUE(LayerOn());
  EXPECT_EQ(spinner->labelLoading->text(), "");
  EXPECT_FLOAT_EQ(spinner->canvasGroup->alpha(), 0);
  // Just longer than the 0.25 s fade, so the alpha has reached its end value.
  h.StepSeconds(0.3);
  EXPECT_FLOAT_EQ(spinner->canvasGroup->alpha(), 1);

  // Back does nothing while the overlay is up, not even open the settings.
  ShowAndWait(PageState::MAIN, true);
  // Without a page to return to, GoBack would change nothing anyway and the check below would
  // prove nothing.
  ASSERT_TRUE(Pages().HistoryExists());
  BackLogic::GoBack();
  Settle();
  EXPECT_EQ(Current(), PageState::MAIN);

  spinner->Hide();
  EXPECT_TRUE(LoadingSpinner::LoadingSpinnerIsActive());  // until the fade-out ends
  h.StepSeconds(0.3);
  EXPECT_FALSE(LoadingSpinner::LoadingSpinnerIsActive());
  EXPECT_FALSE(LayerOn());
  // The same call that was ignored above now works, so it was the overlay that blocked it.
  BackLogic::GoBack();
  Settle();
  EXPECT_EQ(Current(), PageState::NEWS);
}

TEST_F(LoadingSpinnerTest, TimesOutAfterThirtyRealSecondsToTheMainPage) {
  h.world().SetTimeScale(0);  // a paused game still gives up
  spinner->Show();
  // Stops half a second short of the 30 s limit; the next step ends at 30.5 s, just past it.
  h.StepSeconds(29.5);
  EXPECT_TRUE(LoadingSpinner::LoadingSpinnerIsActive());
  EXPECT_EQ(Current(), PageState::NEWS);
  h.StepSeconds(1);
  EXPECT_FALSE(LoadingSpinner::LoadingSpinnerIsActive());
  EXPECT_FALSE(LayerOn());  // at once, without a fade
  h.world().SetTimeScale(1);
  Settle();
  EXPECT_EQ(Current(), PageState::MAIN);
  EXPECT_TRUE(Pages().HistoryExists());  // the page it gave up on is in the history
}

TEST_F(LoadingSpinnerTest, TimeOutHandlerTakesThePlaceOfTheMainPage) {
  int timeOuts = 0;
  spinner->OnTimeOut = [&] { ++timeOuts; };
  spinner->Show();
  h.StepSeconds(31);
  EXPECT_EQ(timeOuts, 1);
  EXPECT_FALSE(LoadingSpinner::LoadingSpinnerIsActive());
  // Gives a page change time to finish, so that staying on NEWS is a real result and not one read
  // too early.
  Settle();
  EXPECT_EQ(Current(), PageState::NEWS);
}

TEST_F(LoadingSpinnerTest, HideAndRetryStopTheTimeOut) {
  int timeOuts = 0;
  spinner->OnTimeOut = [&] { ++timeOuts; };
  spinner->Show();
  h.StepSeconds(20);
  spinner->Show();  // ignored while up: the time-out is not restarted either
  spinner->Hide();
  // 60 s after the first Show, well past the limit, so a time-out that was still pending would
  // have been counted.
  h.StepSeconds(40);
  EXPECT_EQ(timeOuts, 0);
  EXPECT_FALSE(LayerOn());

  spinner->Show();
  h.StepSeconds(20);
  spinner->RetryCalled();  // shows again and hides: ends hidden, no time-out later
  h.StepSeconds(40);
  EXPECT_EQ(timeOuts, 0);
  EXPECT_FALSE(LoadingSpinner::LoadingSpinnerIsActive());
  EXPECT_FALSE(LayerOn());

  // Neither Hide nor RetryCalled disables the time-out for good: a new Show starts a full 30 s
  // again, and the handler is still set.
  spinner->Show();
  h.StepSeconds(31);
  EXPECT_EQ(timeOuts, 1);
}

}  // namespace
}  // namespace Skarnvald
