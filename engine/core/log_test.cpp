/*
 * Checks the logger through its public calls: masking of secrets and token fields, the hand-over
 * from other threads, and delivery below the console level. A fixture subscribes a listener that
 * collects each line it receives, and the tests compare that list. Because the sink is shared by
 * the whole process, tests must undo the settings they change.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

class LogSink : public ::testing::Test {
 protected:
  void SetUp() override {
    // Makes the test's own thread the main one, so its lines reach the listener at once without
    // Pump.
    Log::SetMainThread();
    handle_ = Log::OnMessage().Add([this](LogLevel, const std::string& line) { lines_.push_back(line); });
  }
  void TearDown() override {
    // The listener captures this, so it must be gone before the fixture is destroyed.
    handle_.Reset();
    Log::ClearSecrets();
  }
  std::vector<std::string> lines_;
  Subscription handle_;
};

TEST_F(LogSink, NeverWritesTheRegisteredSecret) {
  // The plus, slash, equals sign and space make the raw, percent-encoded and form-encoded versions
  // differ.
  const std::string token = "ab+c/d=ef 12";
  Log::AddSecret(token);
  const std::vector<std::string> carriers = {
      "raw " + token,
      "url https://h/api/x?t=ab%2Bc%2Fd%3Def%2012&y=1",
      "lower ab%2bc%2fd%3def%2012",
      "form ab%2Bc%2Fd%3Def+12",
      "wss://lobby/ws/" + token + "/join",
  };
  for (const auto& line : carriers) Log::Info(line);
  ASSERT_EQ(lines_.size(), carriers.size());
  for (const auto& line : lines_) {
    EXPECT_EQ(line.find("ab+c"), std::string::npos) << line;
    // "ab%2" begins both the upper-case and lower-case encodings, so one search covers both.
    EXPECT_EQ(line.find("ab%2"), std::string::npos) << line;
    EXPECT_NE(line.find("***"), std::string::npos) << line;
  }
}

TEST_F(LogSink, BlanksTokenFieldsEvenWhenUnregistered) {
  Log::Info("POST token=s3cr3t&APP_VERSION=0.91.0000");
  Log::Info(R"({"token": "s3cr3t", "x": 1})");
  Log::Info("idToken=s3cr3t");
  Log::Info(R"({"token":null})");
  ASSERT_EQ(lines_.size(), 4u);
  // The fourth line is left out, as its null value must stay unchanged.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(lines_[i].find("s3cr3t"), std::string::npos) << lines_[i];
  EXPECT_NE(lines_[0].find("APP_VERSION=0.91.0000"), std::string::npos);
  EXPECT_EQ(lines_[3], R"({"token":null})");
}

TEST_F(LogSink, OtherThreadLinesArriveOnPump) {
  // Joining first ensures the line is already queued when the list is checked.
  std::thread([] { Log::Warning("from socket thread"); }).join();
  EXPECT_TRUE(lines_.empty());
  Log::Pump();
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_EQ(lines_[0], "from socket thread");
}

// Lines nobody prints may skip the redactor, but only while nobody at all receives them.
TEST_F(LogSink, LinesBelowTheConsoleLevelStillReachListenersAndTheFile) {
  Log::SetConsoleLevel(LogLevel::Exception);
  Log::Info("to listener token=s3cr3t");
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_EQ(lines_[0], "to listener token=***");

  // With no listener left, the file is the only receiver of the next line.
  handle_.Reset();
  const std::string path = ::testing::TempDir() + "log_below_console_level.txt";
  std::remove(path.c_str());
  Log::SetFile(path);
  Log::Info("to file token=s3cr3t");
  Log::SetFile("");
  // Nothing receives this line yet, but it must still be queued for the listener added below.
  std::thread([] { Log::Info("queued token=s3cr3t"); }).join();
  // Puts back the default level for later tests.
  Log::SetConsoleLevel(LogLevel::Info);
  handle_ = Log::OnMessage().Add([this](LogLevel, const std::string& line) { lines_.push_back(line); });
  Log::Pump();

  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "[INFO] to file token=***\n");
  // One line from the first listener and one from the queue; the file line reached neither.
  ASSERT_EQ(lines_.size(), 2u);
  EXPECT_EQ(lines_[1], "queued token=***");
  std::remove(path.c_str());
}

}  // namespace
}  // namespace engine
