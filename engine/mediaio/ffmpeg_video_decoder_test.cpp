/*
 * Plays real files through a VideoPlayer in a headless world to test the FFmpeg decoder from
 * opening a file to its last picture. The fixture installs the decoder and turns the player's
 * events into two counters and an error string. Each test loads a clip, starts it and steps frames
 * through StepUntil until one of those values changes. Decoding runs on its own thread in real
 * time, so the tests wait for events instead of counting on a fixed number of frames.
 */
#include "engine/mediaio/ffmpeg_video_decoder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <unistd.h>

#include "engine/core/node.h"
#include "engine/media/video_decoders.h"
#include "engine/media/video_player.h"
#include "engine/mediaio/ffmpeg_library.h"
#include "engine/testing/headless_harness.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Without the variable the path starts at the working directory, so the tests then have to run
// from the root of the source tree.
fs::path StartupVideo() {
  const char* dir = std::getenv("SKV_SOURCE_DIR");
  return (dir ? fs::path(dir) : fs::current_path()) / "content/videos/startup_splash_landscape.webm";
}

// Mean brightness (0..255) of a block of the picture.
double Brightness(const RenderTexture& t, int x0, int y0, int w, int h) {
  // The block must lie inside the picture and must not be empty: the indexes are not checked, and
  // the sum is divided by w * h.
  const auto& p = t.pixels();
  double sum = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      // Rows follow each other without padding, four bytes a pixel. In a picture 640 wide, x 250
      // and y 150 give (150 * 640 + 250) * 4 = 385000. The fourth byte, alpha, is left out of the
      // mean.
      const std::size_t at = (std::size_t(y) * std::size_t(t.width()) + std::size_t(x)) * 4;
      sum += (p[at] + p[at + 1] + p[at + 2]) / 3.0;
    }
  return sum / (w * h);
}

class VideoDecodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VideoDecoders::Of(h.world()).SetDecoder(std::make_unique<FfmpegVideoDecoder>());
    player = Node::Create("V")->AddComponent<VideoPlayer>();
    player->prepareCompleted.Add([this](VideoPlayer&) { ++prepared; }).Detach();
    player->loopPointReached.Add([this](VideoPlayer&) { ++ended; }).Detach();
    // Messages are appended, so an empty string means that no error has come since the last clear.
    player->errorReceived.Add([this](VideoPlayer&, const std::string& m) { errors += m + "\n"; }).Detach();
  }
  void TearDown() override {
    // Only Damaged() sets the directory; for the other tests there is nothing to remove.
    if (!dir.empty()) fs::remove_all(dir);
  }
  void Load(const fs::path& file) { player->SetClip(std::make_shared<VideoClip>("intro", 0.0, 0, 0, file)); }
  // Frames with a little real time between them, for the decoder thread.
  bool StepUntil(const std::function<bool()>& done) {
    // Bounds the wait so that a stuck decoder fails the test instead of hanging it. The sleeps
    // alone give the thread at least 5000 * 0.5 ms = 2.5 s.
    for (int i = 0; i < 5000; ++i) {
      if (done()) return true;
      h.StepFrame();
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    // The last step may have met the condition, so it is checked once more.
    return done();
  }
  fs::path Damaged(const std::string& bytes) {
    // The process id keeps test processes running at the same time out of each other's directory.
    dir = fs::temp_directory_path() / ("skv_video_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The stream is a temporary: it is flushed and closed at the end of this statement, before a
    // player can open the file.
    std::ofstream(dir / "bad.webm", std::ios::binary) << bytes;
    return dir / "bad.webm";
  }

  HeadlessHarness h{1.0f / 60};
  VideoPlayer* player = nullptr;
  int prepared = 0, ended = 0;
  std::string errors;
  fs::path dir;
};

TEST_F(VideoDecodeTest, TheStartupVideoDecodesEveryPictureInTimeToItsEnd) {
  Load(StartupVideo());
  player->Play();
  // An error ends the wait too, so a failed open shows its message in the next check rather than a
  // timeout.
  ASSERT_TRUE(StepUntil([&] { return prepared > 0 || !errors.empty(); })) << "never prepared";
  ASSERT_EQ(errors, "");
  EXPECT_NEAR(player->length(), 4.0, 0.05);
  ASSERT_NE(player->texture(), nullptr);
  EXPECT_EQ(player->texture()->width(), 640);
  EXPECT_EQ(player->texture()->height(), 360);
  // The first picture is up at once: the title has not faded in yet.
  const RenderTexture& picture = *player->texture();
  const double titleBefore = Brightness(picture, 250, 150, 140, 40);
  EXPECT_LT(titleBefore, 90);

  ASSERT_TRUE(StepUntil([&] { return player->time() >= 2.0 || !errors.empty(); }));
  // Two seconds in: the light title stands on the dark field.
  EXPECT_GT(Brightness(picture, 250, 150, 140, 40), titleBefore + 40);
  EXPECT_LT(Brightness(picture, 5, 100, 40, 40), 90);
  // Three steps of 1/60 s make 50 ms, longer than the 41.7 ms a picture lasts at 24 a second, so a
  // new one must have come due.
  const auto version = picture.pixelsVersion();
  h.StepFrames(3);
  EXPECT_GT(picture.pixelsVersion(), version);

  ASSERT_TRUE(StepUntil([&] { return ended > 0 || !errors.empty(); }));
  EXPECT_EQ(errors, "");
  EXPECT_FALSE(player->isPlaying());
  // 4 s at 24 pictures a second, none skipped.
  EXPECT_NEAR(player->picturesShown(), 96, 1);
}

TEST_F(VideoDecodeTest, ALoopingPlayerStartsTheFileOver) {
  Load(StartupVideo());
  player->SetLooping(true);
  player->Play();
  ASSERT_TRUE(StepUntil([&] { return ended >= 2 || !errors.empty(); }));
  EXPECT_EQ(errors, "");
  EXPECT_TRUE(player->isPlaying());
  // Two passes of 96 pictures: the count goes on across the loop. The third pass may already have
  // begun when the wait ends, hence the wider tolerance.
  EXPECT_NEAR(player->picturesShown(), 192, 3);
}

TEST_F(VideoDecodeTest, AMissingOrDamagedFileRaisesTheErrorAndNeverPrepares) {
  std::string head;
  {
    std::ifstream in(StartupVideo(), std::ios::binary);
    head.assign(std::istreambuf_iterator<char>(in), {});
  }
  struct Case {
    const char* what;
    fs::path file;
  } cases[] = {
      {"missing", "/nonexistent/intro.webm"},
      {"not a video", Damaged(std::string(20000, '\x33'))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both cases share one player and its counters; a message left from the first would end the
    // second wait at once.
    errors.clear();
    prepared = 0;
    Load(c.file);
    player->Play();
    ASSERT_TRUE(StepUntil([&] { return !errors.empty(); }));
    EXPECT_NE(errors.find("intro"), std::string::npos) << errors;
    EXPECT_EQ(prepared, 0);
    EXPECT_FALSE(player->isPrepared());
    EXPECT_FALSE(player->isPlaying());
  }
}

TEST_F(VideoDecodeTest, WithoutTheFfmpegLibrariesAVideoRaisesTheReasonAndTheWorldRunsOn) {
  // Kept for the run: the world's decoder and its stream hold on to it.
  static const FfmpegLibrary missing("/nonexistent/ffmpeg");
  ASSERT_FALSE(missing.ok());
  // Replaces the decoder from SetUp before the clip is loaded and played.
  VideoDecoders::Of(h.world()).SetDecoder(std::make_unique<FfmpegVideoDecoder>(&missing));
  Load(StartupVideo());
  player->Play();
  ASSERT_TRUE(StepUntil([&] { return !errors.empty(); }));
  EXPECT_NE(errors.find("startup_splash_landscape.webm"), std::string::npos) << errors;
  EXPECT_NE(errors.find("the FFmpeg libraries are not loaded"), std::string::npos) << errors;
  EXPECT_EQ(prepared, 0);
  EXPECT_FALSE(player->isPlaying());
  const auto frames = h.world().frameCount();
  h.StepFrames(10);
  EXPECT_EQ(h.world().frameCount(), frames + 10);
}

}  // namespace
}  // namespace engine
