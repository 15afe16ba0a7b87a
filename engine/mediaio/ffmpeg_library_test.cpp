/*
 * Tests loading the FFmpeg libraries at run time, both from the system and from folders made to
 * fail in a chosen way. The failing folders are built under a temporary directory per test, and a
 * library object opened from one is then passed to the audio decoder to see how the reason reaches
 * its callers. The tests need the real libraries installed and a sound from the source tree.
 */
#include "engine/mediaio/ffmpeg_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <dlfcn.h>
#include <unistd.h>

#include "engine/mediaio/audio_file_decoder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

fs::path SourceDir() {
  const char* dir = std::getenv("SKV_SOURCE_DIR");
  return dir ? fs::path(dir) : fs::current_path();
}

// Where the system's loader found libavutil: the folder the runtime package installed.
fs::path SystemFolder() {
  const FfmpegLibrary& shared = FfmpegLibrary::Shared();
  if (!shared.ok()) return {};
  Dl_info info{};
  // dladdr finds the loaded file that contains a given address, so asking about a resolved
  // function yields the path the loader really used. An empty result means that the libraries or
  // their path are not available; the caller asserts on it.
  if (!dladdr(reinterpret_cast<void*>(shared.fn().avutil_version), &info) || !info.dli_fname) return {};
  return fs::path(info.dli_fname).parent_path();
}

class FfmpegLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's files.
    dir_ = fs::temp_directory_path() / ("skv_ffmpeg_library_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
};

TEST_F(FfmpegLibraryTest, TheSystemsLibrariesOpenByTheirVersionedNamesWithEveryFunction) {
  const std::vector<std::string> names = FfmpegLibrary::FileNames();
  const std::vector<std::string> expected = {
      "libavutil.so." + std::to_string(LIBAVUTIL_VERSION_MAJOR),
      "libavcodec.so." + std::to_string(LIBAVCODEC_VERSION_MAJOR),
      "libavformat.so." + std::to_string(LIBAVFORMAT_VERSION_MAJOR),
      "libswscale.so." + std::to_string(LIBSWSCALE_VERSION_MAJOR),
  };
  EXPECT_EQ(names, expected);

  // No folder is given, so this searches the system's library path even when SKV_FFMPEG_DIR is
  // set; only Shared() reads that setting.
  FfmpegLibrary library;
  ASSERT_TRUE(library.ok()) << library.error();
  EXPECT_EQ(library.error(), "");
  const FfmpegLibrary::Functions& fn = library.fn();
// Expands to one expectation per function in the lists that also declare the table, so a function
// added there is checked here too, and a failure prints its name.
#define SKV_EXPECT_RESOLVED(name) EXPECT_NE(fn.name, nullptr) << #name;
  SKV_FFMPEG_AVUTIL_FUNCTIONS(SKV_EXPECT_RESOLVED)
  SKV_FFMPEG_AVCODEC_FUNCTIONS(SKV_EXPECT_RESOLVED)
  SKV_FFMPEG_AVFORMAT_FUNCTIONS(SKV_EXPECT_RESOLVED)
  SKV_FFMPEG_SWSCALE_FUNCTIONS(SKV_EXPECT_RESOLVED)
#undef SKV_EXPECT_RESOLVED
  EXPECT_EQ(AV_VERSION_MAJOR(fn.avformat_version()), unsigned(LIBAVFORMAT_VERSION_MAJOR));
  EXPECT_EQ(AV_VERSION_MAJOR(fn.avcodec_version()), unsigned(LIBAVCODEC_VERSION_MAJOR));
  // A call through the table reaches the real library.
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  EXPECT_EQ(fn.av_strerror(AVERROR_EOF, text, sizeof text), 0);
  EXPECT_STREQ(text, "End of file");
}

TEST_F(FfmpegLibraryTest, LibrariesThatCannotBeOpenedAreAReasonNamingTheLibraryAndTheFolder) {
  const fs::path system = SystemFolder();
  ASSERT_FALSE(system.empty());
  const std::string avutil = FfmpegLibrary::FileNames()[0];
  const std::string avcodec = FfmpegLibrary::FileNames()[1];
  // Not a shared object at all.
  fs::create_directories(dir_ / "text");
  // The file exists and can be read, so the loader gets as far as its header and rejects the
  // contents rather than reporting a missing file.
  std::ofstream(dir_ / "text" / avutil) << std::string(4096, 'x');
  // libavutil present, libavcodec missing.
  fs::create_directories(dir_ / "partial");
  // With a working libavutil the loop gets past the first library and fails on the second, which
  // shows that the reason names the library that failed and not just the first in the list. The
  // full path given to dlopen keeps it from finding libavcodec in the system's folders.
  fs::create_symlink(system / avutil, dir_ / "partial" / avutil);

  struct Case {
    const char* what;
    fs::path folder;
    std::string library;  // named in the reason
    std::string why;      // the loader's own words, in the reason
  } cases[] = {
      {"a folder that does not exist", dir_ / "nowhere", avutil, "No such file"},
      {"a file that is not a library", dir_ / "text", avutil, "ELF header"},
      {"one library of four", dir_ / "partial", avcodec, "No such file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FfmpegLibrary library(c.folder);
    EXPECT_FALSE(library.ok());
    const std::string& error = library.error();
    EXPECT_NE(error.find("FFmpeg library " + c.library + " could not be opened"), std::string::npos) << error;
    EXPECT_NE(error.find(c.folder.string()), std::string::npos) << error;
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
  }
}

TEST_F(FfmpegLibraryTest, SoundsCannotBeDecodedWithoutTheLibrariesAndSayWhy) {
  const FfmpegLibrary missing(dir_ / "nowhere");
  ASSERT_FALSE(missing.ok());
  const fs::path sound = SourceDir() / "content/soundbanks/sounds/bite.ogg";
  // Makes sure the sound is there, so that the failures below come from the libraries and not from
  // a missing file.
  ASSERT_TRUE(fs::exists(sound)) << sound;

  std::string error;
  EXPECT_EQ(AudioFileDecoder::Decode(sound, "click", error, &missing), nullptr);
  EXPECT_NE(error.find("bite.ogg"), std::string::npos) << error;
  EXPECT_NE(error.find("the FFmpeg libraries are not loaded"), std::string::npos) << error;

  // A deferred clip is silent and reports the reason once, on the thread that decodes it.
  std::vector<std::string> errors;
  AudioClipPtr clip = AudioFileDecoder::DecodeLater(
      sound, "click", [&](const std::string& e) { errors.push_back(e); }, &missing);
  // The join ends the decoding before the checks, so `errors`, which the callback fills by
  // reference on that thread, is read without a race.
  std::thread([&] { clip->Prepare(); }).join();
  EXPECT_FALSE(clip->hasData());
  EXPECT_FLOAT_EQ(clip->length(), 0.0f);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("the FFmpeg libraries are not loaded"), std::string::npos) << errors[0];

  // The same file decodes with the system's libraries.
  error.clear();
  AudioClipPtr decoded = AudioFileDecoder::Decode(sound, "click", error);
  ASSERT_NE(decoded, nullptr) << error;
  EXPECT_GT(decoded->samples(), 0);
}

}  // namespace
}  // namespace engine
