/*
 * Exercises the preferences store against real files in a temporary folder: values written and
 * read back, files it must reject or read in part, failed saves, and the choice of the default
 * path. The checks look at the values, at the files left on disk and at the number of error lines.
 * Where errors are counted, the LogCapture is declared before the store under test, so that
 * messages from its constructor are included.
 */
#include "engine/data/prefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "engine/testing/log_capture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name give each running test its own folder, so parallel runs do not
    // meet. The folder is only cleared here, not created, so a save has to make both dir_ and sub.
    dir_ = fs::temp_directory_path() / ("skv-prefs-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    path_ = dir_ / "sub" / "prefs.json";
  }
  void TearDown() override { fs::remove_all(dir_); }
  void WriteFile(const std::string& text) {
    fs::create_directories(path_.parent_path());
    std::ofstream(path_, std::ios::binary) << text;
  }
  fs::path dir_;
  fs::path path_;
};

TEST_F(PrefsTest, ValuesSurviveARestart) {
  {
    // The inner scope ends the first store, so the second one can only know what the file holds.
    Prefs prefs(path_);
    prefs.SetInt("CurrentQualityTier", 3);
    prefs.SetFloat("masterVol", 0.35f);
    prefs.SetFloat("whole", 1.0f);
    prefs.SetString("SelectedCaptainID", "lord \"q\" \\ ünï\n");
    prefs.SetFloat("weird", std::nanf(""));
    prefs.SetInt("gone", 1);
    prefs.DeleteKey("gone");
    ASSERT_TRUE(prefs.Save());
    EXPECT_FALSE(prefs.HasUnsavedChanges());
  }
  Prefs again(path_);
  EXPECT_EQ(again.GetInt("CurrentQualityTier"), 3);
  EXPECT_EQ(again.GetFloat("masterVol"), 0.35f);
  EXPECT_EQ(again.GetFloat("whole", -1.0f), 1.0f);  // a whole float stays a float
  EXPECT_EQ(again.GetString("SelectedCaptainID"), "lord \"q\" \\ ünï\n");
  EXPECT_TRUE(std::isnan(again.GetFloat("weird")));
  EXPECT_FALSE(again.HasKey("gone"));
  // no temp file is left beside the store
  int files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(path_.parent_path())) ++files;
  EXPECT_EQ(files, 1);
}

TEST_F(PrefsTest, UnsavedChangesAreNotWritten) {
  Prefs prefs(path_);
  prefs.SetInt("a", 1);
  EXPECT_TRUE(prefs.HasUnsavedChanges());
  EXPECT_FALSE(fs::exists(path_));
  // A second store reads only the disk, which shows that SetInt() alone wrote nothing.
  EXPECT_FALSE(Prefs(path_).HasKey("a"));
}

TEST_F(PrefsTest, TypesAreKeptApart) {
  Prefs prefs(path_);
  prefs.SetString("k", "5");
  EXPECT_EQ(prefs.GetInt("k", -1), -1);
  EXPECT_EQ(prefs.GetFloat("k", 2.0f), 2.0f);
  prefs.SetInt("k", 5);  // a key holds one value at a time
  EXPECT_EQ(prefs.GetInt("k"), 5);
  EXPECT_EQ(prefs.GetString("k", "def"), "def");
  EXPECT_EQ(prefs.GetInt("missing", 9), 9);
}

TEST_F(PrefsTest, CorruptFileGivesDefaultsAndOneError) {
  // The last text needs its explicit length of 4 because it starts with NUL bytes, which would
  // otherwise end it at once. Over the loop the rejected files pile up as .corrupt, .corrupt.1,
  // .newer and .corrupt.2.
  const std::string bad[] = {
      "{\"version\":1,\"int\":{\"a\":1",  // cut short by a crash of an older writer
      "[1,2,3]",
      "{\"version\":99,\"int\":{\"a\":1}}",
      std::string("\0\0\0\xff", 4),
  };
  for (const auto& text : bad) {
    WriteFile(text);
    LogCapture log;
    Prefs prefs(path_);
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_EQ(prefs.GetInt("a", 7), 7);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << text;
    // the store works on and replaces the bad file on save
    prefs.SetInt("a", 2);
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(Prefs(path_).GetInt("a"), 2);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    fs::remove(path_);
  }
}

TEST_F(PrefsTest, WrongValueTypesInFileAreSkipped) {
  // 1.5 is a number but not a whole one, so it fails in the int section, while 2 in the float
  // section is read as 2.0f.
  WriteFile(R"({"version":1,"int":{"a":"x","b":4,"c":1.5},"float":{"f":true,"g":2},"string":{"s":3,"t":"ok"}})");
  Prefs prefs(path_);
  EXPECT_FALSE(prefs.HasKey("a"));
  EXPECT_EQ(prefs.GetInt("b"), 4);
  EXPECT_FALSE(prefs.HasKey("c"));
  EXPECT_FALSE(prefs.HasKey("f"));
  EXPECT_EQ(prefs.GetFloat("g"), 2.0f);
  EXPECT_FALSE(prefs.HasKey("s"));
  EXPECT_EQ(prefs.GetString("t"), "ok");
}

TEST_F(PrefsTest, EachWrongTypeIsLoggedAndOnlyItsKeyDefaults) {
  WriteFile(R"({"version":1,"int":{"a":"x","b":4},"float":{"f":true,"g":2},"string":{"s":3,"t":"ok"}})");
  LogCapture log;
  Prefs prefs(path_);
  EXPECT_EQ(log.Count(LogLevel::Error), 3u);
  // The search text includes the quotes around the key, since a bare letter would match other
  // words of a message.
  for (const char* key : {"\"a\"", "\"f\"", "\"s\""}) {
    SCOPED_TRACE(key);
    EXPECT_TRUE(log.Contains(key));
  }
  EXPECT_EQ(prefs.GetInt("a", 9), 9);
  EXPECT_EQ(prefs.GetInt("b"), 4);
  EXPECT_EQ(prefs.GetFloat("g"), 2.0f);
  EXPECT_EQ(prefs.GetString("t"), "ok");
  // The file itself is fine: it stays where it is.
  EXPECT_FALSE(fs::exists(path_.string() + ".corrupt"));
}

TEST_F(PrefsTest, ANewerFormatIsKeptAsideAndEarlierCopiesStay) {
  WriteFile("{\"version\":1,\"int\":{\"a\":1");  // cut short
  { Prefs first(path_); }
  WriteFile("{\"version\":7,\"int\":{\"a\":2}}");
  // Capturing starts after the first load, so the one error counted belongs to the version 7 file.
  LogCapture log;
  Prefs prefs(path_);
  EXPECT_FALSE(prefs.HasKey("a"));
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains("newer format version 7"));
  auto read = [](const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(read(path_.string() + ".corrupt"), "{\"version\":1,\"int\":{\"a\":1");
  EXPECT_EQ(read(path_.string() + ".newer"), "{\"version\":7,\"int\":{\"a\":2}}");
  // A second unreadable file does not replace the first one's copy.
  WriteFile("garbage");
  { Prefs again(path_); }
  EXPECT_EQ(read(path_.string() + ".corrupt"), "{\"version\":1,\"int\":{\"a\":1");
  EXPECT_EQ(read(path_.string() + ".corrupt.1"), "garbage");
}

TEST_F(PrefsTest, SaveFailureIsLoggedAndKeepsValues) {
  fs::create_directories(dir_);
  // A regular file stands where the save needs a folder, so create_directories() fails. Loading
  // finds no file there and logs nothing, which leaves the save's message as the only error.
  std::ofstream(dir_ / "blocker") << "a file where the folder should be";
  LogCapture log;
  Prefs blocked(dir_ / "blocker" / "prefs.json");
  blocked.SetInt("a", 1);
  EXPECT_FALSE(blocked.Save());
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_EQ(blocked.GetInt("a"), 1);
  EXPECT_TRUE(blocked.HasUnsavedChanges());
}

TEST_F(PrefsTest, FolderInPlaceOfTheFileIsLeftAlone) {
  fs::create_directories(path_);
  LogCapture log;
  Prefs prefs(path_);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  prefs.SetInt("a", 1);
  // The temporary file is written beside the folder, but rename() cannot put a file over a
  // directory, so the save removes it and fails.
  EXPECT_FALSE(prefs.Save());
  EXPECT_TRUE(fs::is_directory(path_));
}

TEST_F(PrefsTest, DefaultStoreFollowsItsPath) {
  Prefs::SetDefaultPath(path_);
  Prefs::Default().SetInt("x", 11);
  ASSERT_TRUE(Prefs::Default().Save());
  // The store that held 11 in memory is dropped here, so the value read next must come from the
  // file.
  Prefs::SetDefaultPath(path_);  // a fresh store on the same file
  EXPECT_EQ(Prefs::Default().GetInt("x"), 11);
  EXPECT_EQ(Prefs::Default().path(), path_);
}

TEST(PrefsPathTest, UsesXdgDataHomeThenHome) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  // Copied because setenv() may change or free the text getenv() pointed to; afterwards oldXdg
  // only tells whether the variable was set.
  std::string savedXdg = oldXdg ? oldXdg : "";
  ::setenv("XDG_DATA_HOME", "/data/x", 1);
  EXPECT_EQ(Prefs::DefaultPath(), fs::path("/data/x/skarnvald/prefs.json"));
  ::setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored
  ::setenv("HOME", ::getenv("HOME") ? ::getenv("HOME") : "/h", 1);
  EXPECT_EQ(Prefs::DefaultPath(), fs::path(::getenv("HOME")) / ".local/share/skarnvald/prefs.json");
  if (oldXdg)
    ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace engine
