/*
 * Checks the percentile arithmetic on small hand-made lists, then a whole recording from Open to
 * Close against the exact file text, and last an Open that fails.
 */
#include "client/frame_stats.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <unistd.h>

namespace Skarnvald {
namespace {

TEST(FrameStats, SummariesTakeTheNearestRank) {
  struct Case {
    std::vector<double> ms;
    double median, p99, longest;
  } cases[] = {
      {{}, 0, 0, 0},
      {{16.7}, 16.7, 16.7, 16.7},
      {{3, 1, 2}, 2, 3, 3},
      // 99 quick frames and one slow one: the slow one is the 100th percentile only.
      {[] {
         std::vector<double> v(99, 16.0);
         v.push_back(120.0);
         return v;
       }(),
       16.0, 16.0, 120.0},
      // Two slow frames in a hundred reach the 99th percentile.
      {[] {
         // Sorted, 40 sits at index 98, and ceil(0.99 * 100) = 99 picks just that index; 50 shows
         // only as the longest.
         std::vector<double> v(98, 16.0);
         v.insert(v.end(), {40.0, 50.0});
         return v;
       }(),
       16.0, 40.0, 50.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ms.size());
    const FrameStats::Summary s = FrameStats::Summarize(c.ms);
    EXPECT_EQ(s.frames, c.ms.size());
    EXPECT_DOUBLE_EQ(s.median, c.median);
    EXPECT_DOUBLE_EQ(s.p99, c.p99);
    EXPECT_DOUBLE_EQ(s.longest, c.longest);
  }
}

TEST(FrameStats, EveryFrameIsALineAndTheSummaryIsByState) {
  // The process id keeps test processes that run side by side from writing to the same file.
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("skv_frame_stats_" + std::to_string(::getpid()) + ".txt");
  FrameStats stats;
  std::string error;
  ASSERT_TRUE(stats.Open(path, &error)) << error;
  stats.Record(16.5, 2.25, "NONE", 2.0);
  stats.Record(33.0, 20.0, "PLAYBACK", 4.5);
  stats.Record(17.0, 1.0, "PLAYBACK", 0.75);
  // Closing comes before the file is read below, because lines may still sit in the stream's
  // buffer until then.
  const auto summaries = stats.Close();
  EXPECT_FALSE(stats.IsOpen());
  // Two states were recorded, and "all" makes the third entry.
  ASSERT_EQ(summaries.size(), 3u);
  EXPECT_EQ(summaries.at("all").interval.frames, 3u);
  EXPECT_DOUBLE_EQ(summaries.at("all").interval.longest, 33.0);
  EXPECT_DOUBLE_EQ(summaries.at("all").work.longest, 20.0);
  EXPECT_DOUBLE_EQ(summaries.at("all").cpu.longest, 4.5);
  EXPECT_EQ(summaries.at("PLAYBACK").interval.frames, 2u);
  // The sorted samples are 0.75 and 4.5, and ceil(0.5 * 2) = 1 takes the first: an even count
  // gives the lower middle value, not the mean.
  EXPECT_DOUBLE_EQ(summaries.at("PLAYBACK").cpu.median, 0.75);
  EXPECT_DOUBLE_EQ(summaries.at("NONE").interval.median, 16.5);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(),
            "frame interval_ms work_ms state cpu_ms\n"
            "0 16.500 2.250 NONE 2.000\n"
            "1 33.000 20.000 PLAYBACK 4.500\n"
            "2 17.000 1.000 PLAYBACK 0.750\n");
  std::filesystem::remove(path);
}

TEST(FrameStats, AFileThatCannotBeWrittenIsAnErrorWithItsReason) {
  FrameStats stats;
  std::string error;
  // Opening for writing creates a file but not its folder, so the missing folder makes this fail.
  EXPECT_FALSE(stats.Open("/nonexistent-folder/stats.txt", &error));
  EXPECT_NE(error.find("/nonexistent-folder/stats.txt"), std::string::npos);
  EXPECT_NE(error.find("No such file"), std::string::npos);
  EXPECT_FALSE(stats.IsOpen());
  stats.Record(1, 1, "NONE", 1);  // ignored
  // With no file open, Close returns an empty map, without even an "all" entry.
  EXPECT_TRUE(stats.Close().empty());
}

}  // namespace
}  // namespace Skarnvald
