/*
 * Steps a headless world by hand and checks the player's state after a known number of frames,
 * using clips without a file so that preparation and play follow the timed model. Subscribers
 * count the events, which shows that each fires as often as it should.
 */
#include "engine/media/video_player.h"

#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "engine/testing/headless_harness.h"

namespace engine {
namespace {

TEST(VideoPlayerTest, PreparesThenPlaysToTheEnd) {
  HeadlessHarness h(0.25f);
  VideoPlayer* p = Node::Create("V")->AddComponent<VideoPlayer>();
  p->prepareFrames = 2;
  int prepared = 0, ended = 0;
  p->prepareCompleted.Add([&](VideoPlayer&) { ++prepared; }).Detach();
  p->loopPointReached.Add([&](VideoPlayer&) { ++ended; }).Detach();
  p->SetClip(std::make_shared<VideoClip>("intro", 2.0));
  p->Prepare();
  // With two preparation frames, the first step leaves one to go and the second completes.
  h.StepFrame();
  EXPECT_FALSE(p->isPrepared());
  h.StepFrame();
  ASSERT_TRUE(p->isPrepared());
  ASSERT_NE(p->texture(), nullptr);
  EXPECT_EQ(prepared, 1);
  p->Play();
  // Seven steps of 0.25 reach 1.75 of 2 seconds; the eighth lands on the end.
  h.StepFrames(7);
  EXPECT_TRUE(p->isPlaying());
  h.StepFrame();
  EXPECT_FALSE(p->isPlaying());
  EXPECT_EQ(ended, 1);
}

TEST(VideoPlayerTest, LoopsAndStops) {
  HeadlessHarness h(0.25f);
  VideoPlayer* p = Node::Create("V")->AddComponent<VideoPlayer>();
  int ended = 0;
  p->loopPointReached.Add([&](VideoPlayer&) { ++ended; }).Detach();
  p->SetClip(std::make_shared<VideoClip>("loop", 1.0));
  p->SetLooping(true);
  p->Play();  // prepares first
  // This step completes the preparation and starts play, but adds no play time.
  h.StepFrame();
  EXPECT_TRUE(p->isPlaying());
  // Eight steps of 0.25 are 2 seconds, two full rounds of the one-second clip.
  h.StepFrames(8);
  EXPECT_TRUE(p->isPlaying());
  EXPECT_EQ(ended, 2);
  // Holding a reference keeps the object alive past Stop(), so the test can see that its pixels
  // were released.
  RenderTexturePtr texture = p->texture();
  p->Stop();
  EXPECT_FALSE(p->isPlaying());
  EXPECT_FALSE(p->isPrepared());
  EXPECT_FALSE(texture->IsCreated());
}

TEST(VideoPlayerTest, PreparationThatNeverCompletesByItself) {
  HeadlessHarness h;
  VideoPlayer* p = Node::Create("V")->AddComponent<VideoPlayer>();
  // A negative count leaves completion to the explicit call below, however many frames pass.
  p->prepareFrames = -1;
  p->SetClip(std::make_shared<VideoClip>("slow", 1.0));
  p->Prepare();
  h.StepFrames(100);
  EXPECT_FALSE(p->isPrepared());
  p->CompletePreparation();
  EXPECT_TRUE(p->isPrepared());
  std::string error;
  p->errorReceived.Add([&](VideoPlayer&, const std::string& m) { error = m; }).Detach();
  p->ReportError("decoder");
  EXPECT_EQ(error, "decoder");
}

}  // namespace
}  // namespace engine
