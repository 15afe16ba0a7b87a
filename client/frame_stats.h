#pragma once
// Frame statistics for --frame-stats FILE: one line per frame with the time from its start
// to the next frame's start (what a player sees), the part of it the frame's own work took
// (both in milliseconds), the match state it ran in and the main thread's CPU time in the
// frame (on a loaded machine the work's wall time holds waits for a core; the CPU time does
// not). At the end a summary per state (frames, median, 99th percentile, longest interval,
// and the 99th percentile and longest of the work and of the CPU time) goes to the log.
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Skarnvald {

class FrameStats {
 public:
  struct Summary {
    std::size_t frames = 0;
    double median = 0;
    double p99 = 0;
    double longest = 0;
  };
  struct StateSummary {
    Summary interval;
    Summary work;
    Summary cpu;
  };

  FrameStats() = default;
  ~FrameStats();
  FrameStats(const FrameStats&) = delete;
  FrameStats& operator=(const FrameStats&) = delete;

  bool Open(const std::filesystem::path& path, std::string* error);
  bool IsOpen() const { return file_ != nullptr; }
  void Record(double intervalMs, double workMs, std::string_view state, double cpuMs);
  // Writes the file out and closes it; the summaries by state ("all" for every frame).
  std::map<std::string, StateSummary> Close();

  // The calling thread's CPU time so far.
  static double ThreadCpuMs();

  // Nearest-rank percentiles of the given durations.
  static Summary Summarize(std::vector<double> ms);

 private:
  std::FILE* file_ = nullptr;
  struct Samples {
    std::vector<double> interval, work, cpu;
  };
  std::map<std::string, Samples, std::less<>> samples_;
};

}  // namespace Skarnvald
