/*
 * Tests Config against a throwaway settings file and a controlled environment. The fixture points
 * SKV_SETTINGS_FILE at a path where nothing exists until a test writes it. Config caches its
 * settings for the whole process, so a change to the file or environment shows only after
 * ReloadSettings.
 */
#include "game/settings/config.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/core/log.h"

namespace Skarnvald {
namespace {

class ConfigSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's files.
    dir_ = std::filesystem::temp_directory_path() / ("skv_config_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    file_ = (dir_ / "settings.json").string();
    // Values inherited from the shell would otherwise win over the file under test.
    for (const char* name : kNames) unsetenv(name);
    setenv("SKV_SETTINGS_FILE", file_.c_str(), 1);
  }
  void TearDown() override {
    for (const char* name : kNames) unsetenv(name);
    unsetenv("SKV_SETTINGS_FILE");
    engine::Log::ClearSecrets();
    std::filesystem::remove_all(dir_);
    // Comes last, once the variables and the file are gone, so the cache carries no values from
    // this test into the next one.
    Config::ReloadSettings();
  }
  // The temporary stream closes at the end of the statement, so the text is written out before the
  // reload that follows.
  void WriteFile(const std::string& text) { std::ofstream(file_) << text; }

  static constexpr const char* kNames[] = {"SKV_API_URL",
                                           "SKV_CDN_URL",
                                           "SKV_FB_APP_ID",
                                           "SKV_APPSFLYER_DEVKEY",
                                           "SKV_APPSFLYER_ANDROID_PACKAGE_NAME",
                                           "SKV_VELKOR_NOTIFICATIONS_API_TOKEN",
                                           "SKV_CONNECTIVITY_CHECK_URL"};
  std::filesystem::path dir_;
  std::string file_;
};

TEST_F(ConfigSettings, FileSuppliesSettingsAndEnvironmentWins) {
  WriteFile(R"({"API_URL":"https://file.example/api","CDN_URL":"https://cdn.example/skarnvald",
               "FB_APP_ID":"123","APPSFLYER_DEVKEY":"abcdefghijklmnopqrstuv",
               "APPSFLYER_ANDROID_PACKAGE_NAME":"com.example.skv",
               "VELKOR_NOTIFICATIONS_API_TOKEN":"0123456789abcdef"})");
  // API_URL is now set in both places, and the environment's value must hide the file's.
  setenv("SKV_API_URL", "https://env.example/api", 1);
  Config::ReloadSettings();
  EXPECT_EQ(Config::API_URL(), "https://env.example/api");
  EXPECT_EQ(Config::CDN_URL(), "https://cdn.example/skarnvald");
  EXPECT_EQ(Config::FB_APP_ID(), "123");
  EXPECT_EQ(Config::APPSFLYER_DEVKEY(), "abcdefghijklmnopqrstuv");
  EXPECT_EQ(Config::APPSFLYER_ANDROID_PACKAGE_NAME(), "com.example.skv");
  EXPECT_EQ(Config::VELKOR_NOTIFICATIONS_API_TOKEN(), "0123456789abcdef");
  // The keys never reach a log line.
  EXPECT_EQ(engine::Log::Redact("key 0123456789abcdef dev abcdefghijklmnopqrstuv"), "key *** dev ***");
}

TEST_F(ConfigSettings, MissingOrBrokenFileLeavesSettingsEmpty) {
  Config::ReloadSettings();  // file absent
  EXPECT_EQ(Config::API_URL(), "");
  WriteFile("{ not json");
  Config::ReloadSettings();
  EXPECT_EQ(Config::CDN_URL(), "");
  WriteFile(R"({"API_URL": 5})");  // wrong kind is ignored
  Config::ReloadSettings();
  EXPECT_EQ(Config::API_URL(), "");
}

TEST_F(ConfigSettings, TheConnectivityProbeComesFromTheSettingsFileOnly) {
  Config::ReloadSettings();  // no file: no address of anyone's built in
  EXPECT_EQ(Config::CONNECTIVITY_CHECK_URL(), "");
  WriteFile(R"({"CONNECTIVITY_CHECK_URL": "https://probe.example/generate_204"})");
  Config::ReloadSettings();
  EXPECT_EQ(Config::CONNECTIVITY_CHECK_URL(), "https://probe.example/generate_204");
}

TEST_F(ConfigSettings, TheShippedSettingsFileNamesTheProbe) {
  const char* source = std::getenv("SKV_SOURCE_DIR");
  if (!source) GTEST_SKIP() << "SKV_SOURCE_DIR is not set";
  // Replaces the path chosen by SetUp; TearDown unsets the variable again.
  setenv("SKV_SETTINGS_FILE", (std::filesystem::path(source) / "content/settings.json").c_str(), 1);
  Config::ReloadSettings();
  // Searching backwards from position 0 can match only at the start, so 0 means the address begins
  // with https, and npos that it does not.
  EXPECT_EQ(Config::CONNECTIVITY_CHECK_URL().rfind("https://", 0), 0u) << Config::CONNECTIVITY_CHECK_URL();
}

TEST(Config, ContentVersionString) {
  EXPECT_EQ(Config::GetAppVersionString(), "0.91.0000");
  EXPECT_EQ(Config::GetContentInfoVersionString(), "1.0");
  Config::CONTENT_INFO_VERSION_MINOR = 12;
  EXPECT_EQ(Config::GetContentInfoVersionString(), "1.12");
  // The minor version is a process-wide variable, so the start value is put back for other tests.
  Config::CONTENT_INFO_VERSION_MINOR = 0;
}

}  // namespace
}  // namespace Skarnvald
