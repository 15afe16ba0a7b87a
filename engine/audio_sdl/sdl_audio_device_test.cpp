/*
 * Drives the SDL device through AudioSource components in a headless world, with the dummy driver
 * mixing for real. The fixture opens a device, hands it to the world's AudioOutput and keeps a
 * plain pointer for reading its counters. The tests then compare the channels that sound with the
 * sources played, stopped, deactivated or turned away.
 */
#include "engine/audio_sdl/sdl_audio_device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/media/audio_output.h"
#include "engine/media/audio_source.h"
#include "engine/testing/headless_harness.h"

namespace engine {
namespace {

// One second of a 440 Hz tone.
AudioClipPtr Tone(const std::string& name) {
  std::vector<float> data(22050);
  for (std::size_t i = 0; i < data.size(); ++i)
    data[i] = 0.5f * float(std::sin(2 * 3.14159265 * 440 * double(i) / 22050));
  return std::make_shared<AudioClip>(name, 22050, 1, std::move(data));
}

class SdlAudioDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);  // real mixing, nothing heard
    std::string error;
    auto opened = SdlAudioDevice::Open(error);
    ASSERT_NE(opened, nullptr) << error;
    device = opened.get();
    AudioOutput::Of(h.world()).SetDevice(std::move(opened));
  }
  AudioSource* Source(AudioClipPtr clip) {
    AudioSource* s = Node::Create("S")->AddComponent<AudioSource>();
    s->SetClip(std::move(clip));
    return s;
  }

  HeadlessHarness h;
  SdlAudioDevice* device = nullptr;
};

TEST_F(SdlAudioDeviceTest, SourcesSoundOnChannelsOfTheirOwnUntilTheyStop) {
  AudioClipPtr tone = Tone("tone");
  AudioSource* a = Source(tone);
  AudioSource* b = Source(tone);
  b->SetPitch(1.1f);
  b->SetLoop(true);
  a->Play();
  b->Play();
  EXPECT_EQ(device->playingChannels(), 2);
  // One converted chunk per clip and pitch step.
  EXPECT_EQ(device->cachedChunks(), 2u);
  a->Stop();
  EXPECT_EQ(device->playingChannels(), 1);
  b->node()->SetActive(false);
  EXPECT_EQ(device->playingChannels(), 0);
}

TEST_F(SdlAudioDeviceTest, ASilentClipHoldsItsSourceWithoutAChannel) {
  // Built without samples, this clip makes the device's Start return before it looks for a
  // channel, while the source still counts as playing.
  AudioSource* held = Source(std::make_shared<AudioClip>("Silence", 1.0f));
  held->SetLoop(true);
  held->Play();
  EXPECT_TRUE(held->isPlaying());
  EXPECT_EQ(device->playingChannels(), 0);
}

TEST_F(SdlAudioDeviceTest, MoreSourcesThanChannelsDropTheRestWithAWarning) {
  AudioClipPtr tone = Tone("tone");
  std::vector<AudioSource*> sources;
  // With 64 channels this makes 66 starts; looping keeps the first 64 sounding, so the last two
  // find no free slot and each logs a warning.
  for (int i = 0; i < SdlAudioDevice::kChannels + 2; ++i) {
    sources.push_back(Source(tone));
    sources.back()->SetLoop(true);
    sources.back()->Play();
  }
  EXPECT_EQ(device->playingChannels(), SdlAudioDevice::kChannels);
  int warnings = 0;
  for (const auto& l : h.logLines()) warnings += l.find("channels sound") != std::string::npos;
  EXPECT_EQ(warnings, 2);
  // A channel freed is taken by the next start.
  sources[0]->Stop();
  // The last source was turned away before; now it gets the slot that sources[0] gave up, and the
  // count is back at 64.
  sources.back()->Play();
  EXPECT_EQ(device->playingChannels(), SdlAudioDevice::kChannels);
}

}  // namespace
}  // namespace engine
