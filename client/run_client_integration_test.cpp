// tools/run_client.sh as a new user runs it, on a machine like CI's: no display, no D-Bus
// session, no Secret Service, an environment with little more than PATH. The script is
// given the binaries of this build (--no-build, SKV_BUILD_DIR), so nothing is rebuilt.
//
// Every process the script starts inherits a marker variable; the test watches /proc for
// it while the script runs and requires that none is left once the script has returned.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/testing/test_paths.h"

namespace Skarnvald {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

using engine::testing::BinaryDir;
using engine::testing::SourceDir;

// The processes whose environment holds `marker`, by pid, with their command name.
std::map<pid_t, std::string> ProcessesWith(const std::string& marker) {
  std::map<pid_t, std::string> out;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string environ = ReadText(entry.path() / "environ");
    std::size_t at = 0;
    while (at < environ.size()) {
      const std::size_t end = environ.find('\0', at);
      if (environ.compare(at, (end == std::string::npos ? environ.size() : end) - at, marker) == 0) {
        std::string comm = ReadText(entry.path() / "comm");
        if (!comm.empty() && comm.back() == '\n') comm.pop_back();
        out[std::stoi(name)] = comm;
        break;
      }
      if (end == std::string::npos) break;
      at = end + 1;
    }
  }
  return out;
}

// A loopback port where nothing listens (bound, then released).
int UnusedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    return 9;  // discard: closed on loopback
  ::close(fd);
  return ntohs(address.sin_port);
}

class RunClientIntegrationTest : public ::testing::Test {
 protected:
  struct Run {
    int status = -1;                    // exit status, or 128 + signal
    std::string output;                 // standard output and error together
    std::set<std::string> seen;         // command names of the processes it started
    std::map<pid_t, std::string> left;  // still running after it returned
  };

  void SetUp() override {
    char pattern[] = "/tmp/skv-run-client.XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    fs::create_directories(dir_ / "home");
    marker_ = "SKV_RUN_CLIENT_TEST=" + dir_.filename().string();
  }
  void TearDown() override {
    // A run that failed its assertions may have left processes: they carry the marker.
    for (const auto& [pid, name] : ProcessesWith(marker_)) ::kill(pid, SIGKILL);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Runs the script with `args` in a process group of its own. `during` is called about
  // every 50 ms with the output so far and the script's pid; the run is killed after
  // `limit`.
  Run RunScript(const std::vector<std::string>& args, const std::function<void(const std::string&, pid_t)>& during = {},
                std::chrono::seconds limit = std::chrono::seconds(90)) {
    Run run;
    // A file of its own per run: a poll must never read an earlier run's output.
    const fs::path log = dir_ / ("output" + std::to_string(++runs_) + ".txt");
    std::ofstream(log, std::ios::trunc).flush();
    std::vector<std::string> argv = {(SourceDir() / "tools/run_client.sh").string(), "--no-build"};
    argv.insert(argv.end(), args.begin(), args.end());
    // What CI gives a job: a path and a home, no display and no session bus.
    std::vector<std::string> env = {"PATH=/usr/local/bin:/usr/bin:/bin",
                                    "HOME=" + (dir_ / "home").string(),
                                    "TMPDIR=" + dir_.string(),
                                    "SKV_BUILD_DIR=" + BinaryDir().string(),
                                    "SDL_AUDIODRIVER=dummy",
                                    marker_};
    // Everything the child needs is made before the fork.
    std::vector<char*> a, e;
    for (auto& item : argv) a.push_back(item.data());
    for (auto& item : env) e.push_back(item.data());
    a.push_back(nullptr);
    e.push_back(nullptr);
    const std::string source = SourceDir().string();
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::setpgid(0, 0);
      const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out < 0 || ::chdir(source.c_str()) != 0) _exit(126);
      ::dup2(out, 1);
      ::dup2(out, 2);
      ::execve(a[0], a.data(), e.data());
      _exit(127);
    }
    EXPECT_GT(pid, 0);
    if (pid <= 0) return run;
    ::setpgid(pid, pid);  // also here, so the group exists before the first signal
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
      for (const auto& [child, name] : ProcessesWith(marker_)) run.seen.insert(name);
      if (during) during(ReadText(log), pid);
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "run_client.sh did not end within " << limit.count()
                      << " s; running:" << Names(ProcessesWith(marker_)) << "\n"
                      << ReadText(log);
        ::kill(-pid, SIGKILL);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.output = ReadText(log);
    // What the script stops is gone once it returned; give the kernel a moment to reap.
    for (int i = 0; i < 20 && !(run.left = ProcessesWith(marker_)).empty(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return run;
  }

  static std::vector<std::string> ErrorLines(const std::string& output) {
    std::vector<std::string> out;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("[ERROR]", 0) == 0 || line.rfind("[EXCEPTION]", 0) == 0) out.push_back(line);
    return out;
  }
  static std::string Names(const std::map<pid_t, std::string>& processes) {
    std::string out;
    for (const auto& [pid, name] : processes) out += " " + name + "(" + std::to_string(pid) + ")";
    return out;
  }

  fs::path dir_;
  std::string marker_;
  int runs_ = 0;
};

TEST_F(RunClientIntegrationTest, WithoutAnAddressTheClientSignsInAtTheDemoServerAndLeavesNothingRunning) {
  const Run run = RunScript({"--headless", "--seconds", "8"});
  SCOPED_TRACE(run.output);
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.output.find("Start-up: signed in"), std::string::npos);
  EXPECT_EQ(ErrorLines(run.output), std::vector<std::string>{});
  EXPECT_NE(run.output.find("Skarnvald client exiting"), std::string::npos);
  EXPECT_TRUE(run.seen.count("test_server")) << "the demo server was never seen";
  EXPECT_TRUE(run.seen.count("gnome-keyring-d")) << "the private key ring was never seen";
  EXPECT_TRUE(run.left.empty()) << "still running:" << Names(run.left);
  // The run's folder (the demo device's data, the server's CA) went with it.
  std::vector<std::string> leftFiles;
  for (const auto& entry : fs::directory_iterator(dir_))
    if (entry.path().extension() != ".txt" && entry.path().filename() != "home")
      leftFiles.push_back(entry.path().filename().string());
  EXPECT_EQ(leftFiles, std::vector<std::string>{});
}

TEST_F(RunClientIntegrationTest, TheSandboxOptionIsListedAndGoesStraightIntoTheSandboxWithoutSigningIn) {
  const Run help = RunScript({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("--sandbox"), std::string::npos) << help.output;

  const Run run = RunScript({"--sandbox", "--headless", "--seconds", "6"});
  SCOPED_TRACE(run.output);
  EXPECT_EQ(run.status, 0);
  // The catalogue is read from the configured server, then the battle page: no connect flow.
  EXPECT_EQ(run.output.find("START CONNECT FLOW"), std::string::npos);
  EXPECT_NE(run.output.find("Start-up: signed in"), std::string::npos);  // a page past the start-up
  EXPECT_EQ(ErrorLines(run.output), std::vector<std::string>{});
  EXPECT_NE(run.output.find("Skarnvald client exiting"), std::string::npos);
  EXPECT_TRUE(run.left.empty()) << "still running:" << Names(run.left);
}

TEST_F(RunClientIntegrationTest, TheModelViewerOptionIsListedAndOpensTheViewerWithTheCatalogueWithoutSigningIn) {
  const Run help = RunScript({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("--model-viewer"), std::string::npos) << help.output;

  const Run run = RunScript({"--model-viewer", "--headless", "--seconds", "6"});
  SCOPED_TRACE(run.output);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output.find("START CONNECT FLOW"), std::string::npos);
  // The demo server's catalogue is there to pick from.
  const std::size_t shown = run.output.find("ModelViewer_Page | shown: ");
  ASSERT_NE(shown, std::string::npos);
  EXPECT_NE(run.output.compare(shown, 28, "ModelViewer_Page | shown: 0 "), 0);
  EXPECT_EQ(ErrorLines(run.output), std::vector<std::string>{});
  EXPECT_NE(run.output.find("Skarnvald client exiting"), std::string::npos);
  EXPECT_TRUE(run.left.empty()) << "still running:" << Names(run.left);
}

TEST_F(RunClientIntegrationTest, FrameStatsHoldEveryFrameOfTheRun) {
  const fs::path stats = dir_ / "frames.txt";
  const Run run = RunScript({"--headless", "--frames", "120", "--frame-stats", stats.string()});
  SCOPED_TRACE(run.output);
  EXPECT_EQ(run.status, 0);
  const std::size_t ran = run.output.find("World ran ");
  ASSERT_NE(ran, std::string::npos);
  const long frames = std::strtol(run.output.c_str() + ran + 10, nullptr, 10);
  EXPECT_GE(frames, 120);
  std::ifstream in(stats);
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line, "frame interval_ms work_ms state cpu_ms");
  long lines = 0;
  while (std::getline(in, line)) {
    long index = -1;
    double interval = -1, work = -1, cpu = -1;
    char state[32] = {};
    ASSERT_EQ(std::sscanf(line.c_str(), "%ld %lf %lf %31s %lf", &index, &interval, &work, state, &cpu), 5) << line;
    EXPECT_EQ(index, lines);
    EXPECT_GE(interval, work);
    EXPECT_GE(work, 0);
    EXPECT_GE(cpu, 0);
    EXPECT_STREQ(state, "NONE");  // no match in this run
    ++lines;
  }
  EXPECT_EQ(lines, frames);
  EXPECT_NE(run.output.find("Frame stats all: " + std::to_string(frames) + " frames"), std::string::npos);
}

TEST_F(RunClientIntegrationTest, FrameStatsToAFileThatCannotBeWrittenIsABadCommandLine) {
  const Run run = RunScript({"--headless", "--frames", "10", "--frame-stats", "/nonexistent-folder/frames.txt"});
  SCOPED_TRACE(run.output);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.output.find("--frame-stats: cannot write /nonexistent-folder/frames.txt"), std::string::npos);
}

TEST_F(RunClientIntegrationTest, AStopSignalEndsAnUnlimitedRunCleanly) {
  struct Case {
    const char* name;
    bool toGroup;  // Ctrl-C in a terminal reaches the whole group
    int signal;
  };
  for (const Case& c : {Case{"SIGTERM to the script", false, SIGTERM}, Case{"Ctrl-C", true, SIGINT}}) {
    SCOPED_TRACE(c.name);
    bool sent = false;
    const Run run = RunScript({"--headless"}, [&](const std::string& output, pid_t pid) {
      if (!sent && output.find("Start-up: signed in") != std::string::npos)
        sent = ::kill(c.toGroup ? -pid : pid, c.signal) == 0;
    });
    SCOPED_TRACE(run.output);
    ASSERT_TRUE(sent) << "the run ended before it signed in";
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.output.find("Stop signal received"), std::string::npos);
    EXPECT_NE(run.output.find("Skarnvald client exiting"), std::string::npos);
    EXPECT_EQ(ErrorLines(run.output), std::vector<std::string>{});
    EXPECT_TRUE(run.left.empty()) << "still running:" << Names(run.left);
  }
}

TEST_F(RunClientIntegrationTest, WithAnAddressWhereNothingListensNothingIsStartedAndTheFailureIsShown) {
  const std::string url = "https://127.0.0.1:" + std::to_string(UnusedPort()) + "/api";
  const Run run = RunScript({"--headless", "--seconds", "5", "--api-url", url});
  SCOPED_TRACE(run.output);
  // Without a server the catalogue cannot load: the start-up stops and says why.
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("Catalogue request failed"), std::string::npos);
  EXPECT_NE(run.output.find("the unit catalogue could not be loaded"), std::string::npos);
  EXPECT_NE(run.output.find("Start-up: start-up failed"), std::string::npos);
  EXPECT_EQ(run.output.find("demo server"), std::string::npos);
  EXPECT_EQ(run.output.find("Start-up: signed in"), std::string::npos);
  // The script handed over to the client itself: no server, no session bus, no key ring.
  for (const char* name : {"test_server", "dbus-daemon", "dbus-run-session", "gnome-keyring-d"})
    EXPECT_FALSE(run.seen.count(name)) << name << " was started";
  EXPECT_TRUE(run.seen.count("skarnvald")) << "the client was never seen";
  EXPECT_TRUE(run.left.empty()) << "still running:" << Names(run.left);
}

}  // namespace
}  // namespace Skarnvald
