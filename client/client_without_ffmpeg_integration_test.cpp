// The shipped executable on a machine where FFmpeg's libraries cannot be opened (the
// setting SKV_FFMPEG_DIR names a folder that does not exist), against the test server
// playing the start-up: one clear error says so and what to install, and the client
// runs its start-up and its frames as usual.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/testing/test_paths.h"
#include "tools/test_server/test_server.h"

namespace Skarnvald {
namespace {

namespace fs = std::filesystem;

using engine::testing::BinaryDir;
using engine::testing::SourceDir;

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(ClientWithoutFfmpegTest, LogsOneClearErrorAndRunsItsStartupToTheConnectingPage) {
  test_server::TestServer server;
  std::stringstream transcript;
  transcript << std::ifstream(SourceDir() / "tools/test_server/testdata/startup.json").rdbuf();
  std::string error;
  ASSERT_TRUE(server.StartScript(transcript.str(), &error)) << error;
  const fs::path data = fs::temp_directory_path() / ("skv_no_ffmpeg_" + std::to_string(::getpid()));
  fs::create_directories(data);
  const std::string command =
      "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SKV_FFMPEG_DIR=/nonexistent/ffmpeg"
      " SKV_API_URL='" +
      server.HttpUrl("/api", test_server::Endpoint::Tls) + "' SKV_CONNECTIVITY_CHECK_URL='" +
      server.HttpUrl("/generate_204", test_server::Endpoint::Tls) + "' SKV_EXTRA_CA_FILE='" + server.CaFile() +
      "' XDG_DATA_HOME='" + data.string() + "' XDG_CACHE_HOME='" + data.string() + "' SDL_AUDIODRIVER=dummy '" +
      (BinaryDir() / "client/skarnvald").string() + "' --headless --seconds 2 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  std::array<char, 4096> buffer{};
  while (std::fgets(buffer.data(), int(buffer.size()), pipe)) out += buffer.data();
  const int status = ::pclose(pipe);
  fs::remove_all(data);

  ASSERT_TRUE(WIFEXITED(status)) << out;
  EXPECT_EQ(WEXITSTATUS(status), 0) << out;
  // The reason once; the sounds and the video that go without say only that they do.
  EXPECT_EQ(Count(out, "could not be opened from '/nonexistent/ffmpeg'"), 1u) << out;
  EXPECT_NE(out.find("FFmpeg library libavutil.so."), std::string::npos) << out;
  EXPECT_NE(out.find("videos and sounds are not decoded; install FFmpeg's runtime libraries"), std::string::npos)
      << out;
  EXPECT_NE(out.find("Start-up: connecting"), std::string::npos) << out;
  EXPECT_NE(out.find("frames headless"), std::string::npos) << out;
}

}  // namespace
}  // namespace Skarnvald
