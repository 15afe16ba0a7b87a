/*
 * Runs the controller in a headless world with a small catalogue of test videos and checks which
 * picture is shown and when playback starts and ends. The fixture connects a real VideoManager to
 * the controller and records both playback callbacks as timed events. The tests then step the
 * world's clock, so durations are checked without waiting for them.
 */
#include "app/media/video_player_controller.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/media/video_manager.h"
#include "engine/content/content_store.h"
#include "engine/core/node.h"
#include "engine/testing/headless_harness.h"
#include "engine/ui/rect_transform.h"
#include "game/helpers/testdata/fake_content_format.h"
#include "game/settings/config.h"

namespace Skarnvald {
namespace {

class VideoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* src = std::getenv("SKV_SOURCE_DIR");
    auto catalogue = std::filesystem::path(src ? src : ".") / "app/testdata/videos/catalogue.json";
    // Must come before Init, which collects the video addresses from the catalogue.
    ASSERT_TRUE(engine::ContentStore::Of(h.world()).AddCatalogue(catalogue));
    videos = engine::Node::Create("Asset Manager")->AddComponent<VideoManager>();
    bool done = false;
    videos->StartRoutine(videos->Init([&] { done = true; }));
    ASSERT_TRUE(h.StepUntil([&] { return done; }, 10));
    controller = VideoPlayerController::Create();
    // Set directly, so the controller does not ask the asset manager, which this fixture does not
    // set up.
    controller->videoManager = videos;
    // Assigned after Create, so the Stop that Awake makes is not among the events.
    controller->OnPlaybackStart = [&] { h.Record("start@" + Now()); };
    controller->OnPlaybackStop = [&] { h.Record("stop@" + Now()); };
  }
  std::string Now() {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", h.world().unscaledTime());
    return buf;
  }
  // Plays and steps until playback began.
  void PlayAndStart(VideoPlayerController::PlaybackSettings s) {
    controller->Play(s);
    // Play only requests the clip; loading and preparing take further steps. A failed ASSERT
    // leaves just this helper, and the test body continues.
    ASSERT_TRUE(h.StepUntil([&] { return controller->IsPlaying(); }, 20));
  }

  engine::HeadlessHarness h{0.05f};
  VideoManager* videos = nullptr;
  VideoPlayerController* controller = nullptr;
};

TEST_F(VideoTest, BothPicturesCoverTheWholeScreen) {
  for (engine::RawImage* image : {controller->renderTargetLandscape, controller->renderTargetPortrait}) {
    // Climbs from the image to the canvas, leaving the canvas out. The holder is checked as well,
    // because a smaller parent would shrink an image that fills it.
    for (engine::Node* n = image->node(); n && n != controller->videoPlayerCanvas->node(); n = n->parent()) {
      SCOPED_TRACE(n->name());
      const auto* rect = n->GetComponent<engine::RectTransform>();
      ASSERT_NE(rect, nullptr);
      // Anchors at opposite corners and no extra size make a rectangle equal to its parent's.
      EXPECT_EQ(rect->anchorMin, (engine::Vector2{0, 0}));
      EXPECT_EQ(rect->anchorMax, (engine::Vector2{1, 1}));
      EXPECT_EQ(rect->sizeDelta, (engine::Vector2{0, 0}));
    }
  }
}

TEST_F(VideoTest, AddressesAndLoadFailures) {
  EXPECT_EQ(videos->Addresses.size(), 2u);
  EXPECT_TRUE(videos->VideoAddressExists("Videos/Video_GameStartupSplash Portrait"));
  std::string failure;
  // No stepping is needed, since an unknown address is refused within the call. OnSuccess may be
  // null for the same reason.
  videos->LoadVideo("Videos/Nope", nullptr, [&](const std::string& m) { failure = m; });
  EXPECT_EQ(failure, "Video address 'Videos/Nope' not found.");
}

TEST_F(VideoTest, StopWithMinDurationWaitsFadesAndStops) {
  PlayAndStart({});
  // Portrait layout: the portrait image shows the video.
  EXPECT_TRUE(controller->renderTargetPortrait->node()->activeSelf());
  EXPECT_FALSE(controller->renderTargetLandscape->node()->activeSelf());
  EXPECT_EQ(controller->renderTargetPortrait->texture(), controller->videoPlayer->texture());
  EXPECT_TRUE(controller->videoPlayerCanvas->enabled());

  // The small tolerance allows for rounding in a time that is added up step by step.
  h.StepUntil([&] { return controller->videoPlayer->time() >= 2.5 - 1e-6; });
  double t0 = h.world().unscaledTime();
  bool called = false;
  double calledAt = 0;
  // At 2.5 s of a minimum of 6, 3.5 s remain and the fade takes the last 0.1 s. The check at 3.35
  // is thus just before the fade, and the one at 3.46 lies inside it.
  controller->StopWithMinDuration(6, [&] {
    called = true;
    calledAt = h.world().unscaledTime() - t0;
  });
  h.StepUntil([&] { return h.world().unscaledTime() - t0 >= 3.35; });
  EXPECT_FLOAT_EQ(controller->canvasGroup->alpha(), 1.0f);
  EXPECT_FALSE(called);
  h.StepUntil([&] { return h.world().unscaledTime() - t0 >= 3.46; });
  EXPECT_LT(controller->canvasGroup->alpha(), 1.0f);  // fading out
  EXPECT_FALSE(called);
  h.StepUntil([&] { return called; }, 20);
  EXPECT_NEAR(calledAt, 3.5, 0.06);
  EXPECT_FALSE(controller->IsPlaying());
  EXPECT_FALSE(controller->videoPlayerCanvas->enabled());
}

TEST_F(VideoTest, StopWithMinDurationAfterTheMinimumOrWhenIdleCallsBackAtOnce) {
  bool called = false;
  // Nothing has been played yet, so the callback comes before the call returns.
  controller->StopWithMinDuration(6, [&] { called = true; });
  EXPECT_TRUE(called);

  PlayAndStart({});
  h.StepSeconds(7.1);
  called = false;
  controller->StopWithMinDuration(6, [&] { called = true; });
  EXPECT_TRUE(called);
  EXPECT_TRUE(controller->IsPlaying());  // runs on to its end
  // Brings the total to 10.6 s, by which time the clip has ended without being stopped from
  // outside.
  h.StepSeconds(3.5);
  EXPECT_FALSE(controller->IsPlaying());
}

TEST_F(VideoTest, MaxDurationLongerThanTheClipEndsAtTheClipsEnd) {
  // Set before playback, because the layout is read when the picture is chosen.
  testing::ScopedLayout layout(true);
  VideoPlayerController::PlaybackSettings s;
  s.MaxDuration = 10;
  PlayAndStart(s);
  EXPECT_TRUE(controller->renderTargetLandscape->node()->activeSelf());
  // Drops the start event, so the first one left must be the stop.
  h.ClearEvents();
  h.StepSeconds(4.2);
  EXPECT_FALSE(controller->IsPlaying());
  ASSERT_FALSE(h.events().empty());
  EXPECT_EQ(h.events().front().substr(0, 5), "stop@");
  // Goes past the 10 s maximum, to show that its deadline does nothing more once the clip is over.
  h.StepSeconds(11);  // nothing further is cut
  // Two are allowed: one Stop from the end of the clip and one from the routine that was waiting
  // for the maximum.
  EXPECT_LE(h.events().size(), 2u);
}

TEST_F(VideoTest, LoopingClipInAnImageKeepsPlayingUntilTheNextPlay) {
  engine::Node* page = engine::Canvas::CreateRoot("Page");
  auto* image = engine::Canvas::CreateRectNode("Clip", page)->AddComponent<engine::RawImage>();
  VideoPlayerController::PlaybackSettings s;
  s.IsFullscreen = false;
  s.Loop = true;
  s.CustomTarget = image;
  controller->Play(s);
  EXPECT_FALSE(image->node()->activeSelf());  // hidden until playback begins
  ASSERT_TRUE(h.StepUntil([&] { return controller->IsPlaying(); }, 20));
  EXPECT_TRUE(image->node()->activeSelf());
  EXPECT_EQ(image->texture(), controller->videoPlayer->texture());
  EXPECT_FALSE(controller->videoPlayerCanvas->enabled());
  // Longer than two passes: the same clip, played once in an earlier test, is over within 10.6 s.
  h.StepSeconds(25);
  EXPECT_TRUE(controller->IsPlaying());
  h.ClearEvents();
  controller->Play({});
  // Play stops the old clip within the call, while the new one still has to load, so no start
  // event is there yet.
  EXPECT_EQ(h.events().size(), 1u);  // the looping clip stopped first
}

TEST_F(VideoTest, PlayerErrorsAreLoggedAndKeepTheMaximumFromCutting) {
  // A global setting, so it is put back at the end; the EXPECT checks in between do not leave the
  // test early.
  Config::Debug = true;
  VideoPlayerController::PlaybackSettings s;
  s.MaxDuration = 1;
  PlayAndStart(s);
  controller->videoPlayer->ReportError("decode failed");
  EXPECT_TRUE(h.LogContains("VideoPlayer error: decode failed"));
  // Twice the maximum of 1 s. Without the error the clip would have been cut by now.
  h.StepSeconds(2);
  EXPECT_TRUE(controller->IsPlaying());
  Config::Debug = false;
}

}  // namespace
}  // namespace Skarnvald
