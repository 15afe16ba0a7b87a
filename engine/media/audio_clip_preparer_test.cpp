/*
 * Checks that the worker and a caller reading a clip share a single decode, using clips whose
 * decode function counts its calls and can be blocked. Tests that need a decode in progress set
 * the hold flag, wait for the count to reach one, and clear the flag from a helper thread, because
 * the test thread itself is then blocked in a read or in the preparer's destructor.
 */
#include "engine/media/audio_clip_preparer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace engine {
namespace {

// A deferred clip of `frames` mono frames at 100 Hz whose decode counts its runs and
// can be held until released.
struct CountedClip {
  // Shared, because the decode function keeps its own copies of both pointers: the struct may move
  // when a vector grows and still sees the same counter and flag.
  std::shared_ptr<std::atomic<int>> runs = std::make_shared<std::atomic<int>>(0);
  std::shared_ptr<std::atomic<bool>> hold = std::make_shared<std::atomic<bool>>(false);
  AudioClipPtr clip;

  explicit CountedClip(int frames) {
    clip = std::make_shared<AudioClip>("c", [runs = runs, hold = hold, frames] {
      // Counted before the hold, so a count of one means the decode has begun, not that it has
      // ended.
      ++*runs;
      while (hold->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return AudioClip::Samples{100, 1, std::vector<float>(static_cast<std::size_t>(frames), 0.25f)};
    });
  }
};

// Polls about once a millisecond and returns false after ten seconds. The steady clock keeps the
// limit independent of changes to the system time.
bool WaitFor(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

TEST(AudioClipPreparerTest, DeferredClipsAreDecodedOnceBesideTheCaller) {
  std::vector<CountedClip> made;
  for (int frames : {50, 100, 200}) made.emplace_back(frames);
  std::vector<AudioClipPtr> clips;
  for (const auto& m : made) {
    EXPECT_FALSE(m.clip->prepared());
    clips.push_back(m.clip);
  }
  AudioClipPreparer preparer(clips);
  ASSERT_TRUE(WaitFor([&] { return preparer.done(); }));
  // Frames divided by the 100 Hz rate: 50 frames last 0.5 s and 200 frames last 2 s.
  const float lengths[] = {0.5f, 1.0f, 2.0f};
  for (std::size_t i = 0; i < made.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(made[i].clip->prepared());
    EXPECT_FLOAT_EQ(made[i].clip->length(), lengths[i]);
    EXPECT_EQ(made[i].clip->channels(), 1);
    EXPECT_EQ(made[i].runs->load(), 1);
  }
}

TEST(AudioClipPreparerTest, AReaderWaitsForTheDecodeThatRunsAndDoesNotDecodeAgain) {
  CountedClip slow(100);
  slow.hold->store(true);
  AudioClipPreparer preparer({slow.clip});
  ASSERT_TRUE(WaitFor([&] { return slow.runs->load() == 1; }));  // the worker is inside it
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    slow.hold->store(false);
  });
  EXPECT_EQ(slow.clip->samples(), 100);  // waits for the worker's decode
  release.join();
  EXPECT_EQ(slow.runs->load(), 1);
}

TEST(AudioClipPreparerTest, AClipReadFirstOnTheCallerIsNotDecodedAgainByTheWorker) {
  CountedClip first(10);
  // The read happens before a preparer exists, so the one run counted below can only be this one.
  EXPECT_TRUE(first.clip->hasData());  // decoded here, at the first read
  AudioClipPreparer preparer({first.clip});
  ASSERT_TRUE(WaitFor([&] { return preparer.done(); }));
  EXPECT_EQ(first.runs->load(), 1);
}

TEST(AudioClipPreparerTest, DestroyedEarlyItStopsAfterTheClipInHand) {
  CountedClip held(10), never(10);
  held.hold->store(true);
  {
    auto preparer = std::make_unique<AudioClipPreparer>(std::vector<AudioClipPtr>{held.clip, never.clip});
    ASSERT_TRUE(WaitFor([&] { return held.runs->load() == 1; }));
    // The delay gives reset() time to set the stop flag while the decode is still held; released
    // sooner, the worker could go on to the second clip.
    std::thread release([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      held.hold->store(false);
    });
    preparer.reset();  // waits for the clip in hand
    release.join();
  }
  EXPECT_TRUE(held.clip->prepared());
  EXPECT_FALSE(never.clip->prepared());
  EXPECT_EQ(never.runs->load(), 0);
}

TEST(AudioClipPreparerTest, AFailedDecodeLeavesASilentClipOfLengthZero) {
  // Empty samples stand for a failed decode. The clip keeps its name and reports no data.
  auto clip = std::make_shared<AudioClip>("broken", [] { return AudioClip::Samples{}; });
  EXPECT_FALSE(clip->hasData());
  EXPECT_FLOAT_EQ(clip->length(), 0.0f);
  EXPECT_EQ(clip->samples(), 0);
  EXPECT_EQ(clip->name(), "broken");
}

}  // namespace
}  // namespace engine
