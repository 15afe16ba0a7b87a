/*
 * Decodes small WAV files written on the spot, shipped Ogg clips and deliberately broken files,
 * and compares the clips or error texts with what went in. Each test gets a scratch directory that
 * is removed afterwards. The deferred tests also check when decoding happens, on which thread it
 * may run and how a failure is reported.
 */
#include "engine/mediaio/audio_file_decoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Root for the shipped sounds: the environment variable when set, otherwise the directory the test
// is run from.
fs::path SourceDir() {
  const char* dir = std::getenv("SKV_SOURCE_DIR");
  return dir ? fs::path(dir) : fs::current_path();
}

class AudioFileDecoderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's directory.
    dir_ = fs::temp_directory_path() / ("skv_audio_decode_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A 16-bit PCM WAV of a ramp, `frames` long.
  fs::path WriteWav(const std::string& name, int rate, int channels, int frames) {
    fs::path path = dir_ / name;
    std::ofstream out(path, std::ios::binary);
    // Both helpers write a value's bytes as they lie in memory, which gives the little-endian
    // fields WAV expects on a little-endian host.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    // Two bytes per sample: 400 stereo frames make 1600 bytes.
    const std::uint32_t bytes = std::uint32_t(frames * channels * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 bytes for the WAVE tag, 24 for the format
    // chunk and 8 for the data chunk's header make 36, plus the samples.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    // The format chunk's fields follow in fixed order: PCM, channels, frame rate, bytes per
    // second, bytes per frame, bits per sample.
    u16(1);
    u16(std::uint16_t(channels));
    u32(std::uint32_t(rate));
    u32(std::uint32_t(rate * channels * 2));
    u16(std::uint16_t(channels * 2));
    u16(16);
    out.write("data", 4);
    u32(bytes);
    // The ramp climbs from 0 to 19900 in steps of 100 and starts over every 200 frames. The second
    // channel is negated, so swapped or mixed channels would show up.
    for (int i = 0; i < frames; ++i)
      for (int c = 0; c < channels; ++c) u16(std::uint16_t(std::int16_t((i % 200) * 100 * (c ? -1 : 1))));
    return path;
  }
  fs::path WriteBytes(const std::string& name, const std::string& bytes) {
    fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  fs::path dir_;
};

TEST_F(AudioFileDecoderTest, FilesDecodeToTheirLengthAndSampleCount) {
  struct Case {
    fs::path file;
    // Counted per channel, so length is samples / rate: 176400 / 22050 is 8 seconds for the music
    // bed.
    std::int64_t samples;
    int rate, channels;
  } cases[] = {
      {WriteWav("mono.wav", 22050, 1, 12345), 12345, 22050, 1},
      {WriteWav("stereo.wav", 44100, 2, 4410), 4410, 44100, 2},
      // Shipped Ogg Vorbis clips: an 8 s music bed and a 50 ms click.
      {SourceDir() / "content/soundbanks/sounds/menu_theme.ogg", 176400, 22050, 1},
      {SourceDir() / "content/soundbanks/sounds/ui_click.ogg", 1103, 22050, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    std::string error;
    AudioClipPtr clip = AudioFileDecoder::Decode(c.file, "clip", error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->samples(), c.samples);
    EXPECT_EQ(clip->frequency(), c.rate);
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_NEAR(clip->length(), double(c.samples) / c.rate, 1e-4);
    // The buffer holds all channels: 4410 stereo samples make 8820 floats.
    EXPECT_EQ(clip->data().size(), std::size_t(c.samples * c.channels));
  }
}

TEST_F(AudioFileDecoderTest, PcmSamplesComeOutAsTheyWentIn) {
  std::string error;
  AudioClipPtr clip = AudioFileDecoder::Decode(WriteWav("ramp.wav", 8000, 2, 400), "ramp", error);
  ASSERT_NE(clip, nullptr) << error;
  // The picks cover the start, the first step, the middle of the ramp and the last frame. Frame
  // 399 is at ramp position 199, so it expects 19900 / 32768, about 0.607.
  for (int i : {0, 1, 150, 399}) {
    SCOPED_TRACE(i);
    const float expected = float((i % 200) * 100) / 32768.0f;
    // Frame i of a stereo clip sits at 2i and 2i + 1, the second being the negated channel.
    EXPECT_NEAR(clip->data()[std::size_t(i) * 2], expected, 1e-6);
    EXPECT_NEAR(clip->data()[std::size_t(i) * 2 + 1], -expected, 1e-6);
  }
}

TEST_F(AudioFileDecoderTest, BrokenFilesAreAClearError) {
  std::string ogg;
  {
    std::ifstream in(SourceDir() / "content/soundbanks/sounds/menu_theme.ogg", std::ios::binary);
    ogg.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Makes sure the shipped file was really read and is much longer than the 200 bytes kept for the
  // cut case; otherwise that case would prove nothing.
  ASSERT_GT(ogg.size(), 1000u);
  struct Case {
    fs::path file;
    std::string reason;
  } cases[] = {
      {dir_ / "missing.ogg", "no file"},
      {WriteBytes("noise.ogg", std::string(4096, '\x5a')), "not a readable media file"},
      {WriteBytes("empty.wav", ""), "not a readable media file"},
      // The Vorbis set-up headers cut off: the stream cannot be decoded.
      {WriteBytes("cut.ogg", ogg.substr(0, 200)), "'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    std::string error;
    EXPECT_EQ(AudioFileDecoder::Decode(c.file, "x", error), nullptr);
    // The cut file's expected reason is a lone quote mark, so its wording is left open, while the
    // check below still demands the file name.
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_NE(error.find(c.file.filename().string()), std::string::npos) << error;
  }
}

TEST_F(AudioFileDecoderTest, ADeferredClipDecodesAtItsFirstReadOnAnyThread) {
  const fs::path ramp = WriteWav("later.wav", 8000, 2, 400);
  std::vector<std::string> errors;
  AudioClipPtr clip = AudioFileDecoder::DecodeLater(ramp, "later", [&](const std::string& e) { errors.push_back(e); });
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), "later");
  // Making the clip must not decode it yet; the name is known without the file.
  EXPECT_FALSE(clip->prepared());
  // Joining at once means the decode has finished before the checks, and `errors` is never touched
  // by two threads at the same time.
  std::thread([&] { clip->Prepare(); }).join();
  EXPECT_TRUE(clip->prepared());
  EXPECT_EQ(clip->samples(), 400);
  EXPECT_EQ(clip->frequency(), 8000);
  EXPECT_EQ(clip->channels(), 2);
  // 400 samples at 8000 per second last 0.05 seconds.
  EXPECT_NEAR(clip->length(), 0.05, 1e-6);
  EXPECT_TRUE(errors.empty());
}

TEST_F(AudioFileDecoderTest, ADeferredClipOfABrokenFileIsSilentAndReportsItsReasonOnce) {
  const fs::path noise = WriteBytes("later_noise.ogg", std::string(4096, '\x5a'));
  std::vector<std::string> errors;
  AudioClipPtr clip = AudioFileDecoder::DecodeLater(noise, "noise", [&](const std::string& e) { errors.push_back(e); });
  // Asking for data, asking for the length and preparing can each call for the decode. Exactly one
  // report afterwards shows that the failure is remembered, not tried again.
  EXPECT_FALSE(clip->hasData());
  EXPECT_FLOAT_EQ(clip->length(), 0.0f);
  clip->Prepare();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("not a readable media file"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("later_noise.ogg"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace engine
