// Replays the battle parser fuzzer's corpus (and cut and bit-flipped copies of it)
// through the fuzzer's own entry, so every compiler runs it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "battle/test_fixtures.h"
#include "engine/core/log.h"
#include "fuzz/battle_parser_fuzz_entry.h"
#include "online/army_manager.h"

namespace Skarnvald {
namespace {

// Directory iteration order is unspecified, so the pairs are sorted by file name to give each run
// the same order. Without SKV_SOURCE_DIR the path is taken from the working directory, which must
// then be the source root.
std::vector<std::pair<std::string, std::string>> CorpusFiles() {
  const char* root = std::getenv("SKV_SOURCE_DIR");
  const auto dir = std::filesystem::path(root ? root : ".") / "fuzz" / "corpus" / "battle_parser";
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    files.emplace_back(entry.path().filename().string(), text.str());
  }
  std::sort(files.begin(), files.end());
  return files;
}

class BattleParserCorpus : public ::testing::Test {
 protected:
  void SetUp() override {
    army_.ReadCatalogue(testing::LoadFixture("get_units.json"));
    engine::Log::SetConsoleLevel(engine::LogLevel::Exception);  // the broken inputs log a lot
  }
  void TearDown() override { engine::Log::SetConsoleLevel(engine::LogLevel::Info); }
  ArmyManager army_;
};

TEST_F(BattleParserCorpus, EveryFileLeavesAConsistentMatchState) {
  const auto files = CorpusFiles();
  // Guards against passing on nothing: an empty corpus folder would skip the loop below and report
  // success.
  ASSERT_GE(files.size(), 3u);
  for (const auto& [name, text] : files) {
    EXPECT_EQ(fuzzing::RunBattleParserInput(text), "") << name;
  }
}

TEST_F(BattleParserCorpus, WholeMatchReachesEveryStage) {
  const auto files = CorpusFiles();
  auto it = std::find_if(files.begin(), files.end(), [](const auto& f) { return f.first == "whole_match.txt"; });
  ASSERT_NE(it, files.end());
  fuzzing::BattleParserSession session;
  std::istringstream lines(it->second);
  std::string line;
  while (std::getline(lines, line)) ASSERT_EQ(session.Feed(line), "") << line.substr(0, 60);
  const BattleInfo& info = session.Info();
  EXPECT_EQ(info.GameID, "match-1");
  ASSERT_TRUE(info.Players.has_value());
  EXPECT_EQ(info.Players->size(), 2u);
  ASSERT_TRUE(info.BattleReports.has_value());
  EXPECT_FALSE(info.BattleReports->empty());
}

// Cut every file at many places and flip bytes: no input may crash or leave the
// state inconsistent.
TEST_F(BattleParserCorpus, CutAndFlippedCopies) {
  for (const auto& [name, text] : CorpusFiles()) {
    // The step grows with the file, so no file gets more than 97 cuts. A 1000-byte text has a step
    // of 1 + 10 = 11 and is cut at 0, 11, 22 and so on up to 990, which is 91 runs.
    for (std::size_t cut = 0; cut < text.size(); cut += 1 + text.size() / 97) {
      EXPECT_EQ(fuzzing::RunBattleParserInput(std::string_view(text).substr(0, cut)), "") << name << " cut " << cut;
    }
    std::string flipped = text;
    // Flips pile up in one copy, so later runs see more damage. Positions go 7, 20, 33 and on, and
    // the parser runs at those divisible by five: 20, 85, 150.
    for (std::size_t i = 7; i < flipped.size(); i += 13) {
      flipped[i] = static_cast<char>(flipped[i] ^ 0x04);
      if (i % 5 == 0) {
        EXPECT_EQ(fuzzing::RunBattleParserInput(flipped), "") << name << " flip " << i;
      }
    }
    // Covers the flips made after the last run in the loop, and files too short to reach position
    // 20.
    EXPECT_EQ(fuzzing::RunBattleParserInput(flipped), "") << name;
  }
}

}  // namespace
}  // namespace Skarnvald
