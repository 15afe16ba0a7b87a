/*
 * Tests the hand-over of a device opened on another thread, using SDL's dummy driver so that no
 * sound card is needed. One test keeps stepping frames while it polls Take, as a main loop would;
 * the others block in Wait or let the destructor do the waiting. Between them they cover a device
 * that arrives late, a driver that fails and an opener dropped early.
 */
#include "engine/audio_sdl/sdl_audio_device_opener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "engine/core/node.h"
#include "engine/media/audio_output.h"
#include "engine/media/audio_source.h"
#include "engine/testing/headless_harness.h"

namespace engine {
namespace {

AudioClipPtr Tone() {
  std::vector<float> data(22050);
  for (std::size_t i = 0; i < data.size(); ++i)
    data[i] = 0.5f * float(std::sin(2 * 3.14159265 * 440 * double(i) / 22050));
  return std::make_shared<AudioClip>("tone", 22050, 1, std::move(data));
}

// Frames of the main loop until the opener hands its result over.
std::optional<SdlAudioDeviceOpener::Result> FramesUntilTaken(HeadlessHarness& h, SdlAudioDeviceOpener& opener) {
  // The deadline turns an open that never ends into a failed test instead of an endless loop.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    if (auto result = opener.Take()) return result;
    h.StepFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return std::nullopt;
}

TEST(SdlAudioDeviceOpenerTest, ASourcePlayingBeforeTheDeviceArrivesSoundsOnItAfterTheHandOver) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  HeadlessHarness h;
  AudioSource* source = Node::Create("S")->AddComponent<AudioSource>();
  source->SetClip(Tone());
  source->SetLoop(true);
  source->Play();  // on the null device: the frames go on while the device opens

  SdlAudioDeviceOpener opener;
  opener.Start();
  opener.Start();  // ignored
  auto result = FramesUntilTaken(h, opener);
  ASSERT_TRUE(result.has_value());
  ASSERT_NE(result->device, nullptr) << result->error;
  // The plain pointer is kept for the count below, since SetDevice takes over the ownership.
  SdlAudioDevice* device = result->device.get();
  AudioOutput::Of(h.world()).SetDevice(std::move(result->device));
  // Play was called before this device existed, so one sounding channel shows that the hand-over
  // started the looping source on it.
  EXPECT_EQ(device->playingChannels(), 1);
  EXPECT_FALSE(opener.Take().has_value());  // handed over once
  EXPECT_FALSE(opener.Wait().has_value());
}

TEST(SdlAudioDeviceOpenerTest, ADriverThatCannotOpenGivesItsErrorAndNoDevice) {
  ::setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  SdlAudioDeviceOpener opener;
  // Before Start the future is not valid, so Take returns nothing at once.
  EXPECT_FALSE(opener.Take().has_value());  // not started
  opener.Start();
  auto result = opener.Wait();
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->device, nullptr);
  EXPECT_FALSE(result->error.empty());
}

TEST(SdlAudioDeviceOpenerTest, DestroyedWhileOpeningWaitsForTheOpenAndClosesTheDevice) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  {
    SdlAudioDeviceOpener opener;
    opener.Start();
  }
  // The device of the abandoned open was closed: a new one opens.
  SdlAudioDeviceOpener again;
  // This opener has its own promise and thread, so nothing of the first one's state carries over.
  again.Start();
  auto result = again.Wait();
  ASSERT_TRUE(result.has_value());
  EXPECT_NE(result->device, nullptr) << result->error;
}

}  // namespace
}  // namespace engine
