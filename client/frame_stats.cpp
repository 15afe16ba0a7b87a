/*
 * Writes a text line for each recorded frame and keeps the same durations in memory, grouped by
 * state and under "all". Close turns those lists into summaries and empties them, so recording
 * works only between Open and Close.
 */
#include "client/frame_stats.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>

namespace Skarnvald {

FrameStats::~FrameStats() { Close(); }

// Opening again ends the earlier recording first and discards its summaries.
bool FrameStats::Open(const std::filesystem::path& path, std::string* error) {
  Close();
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) {
    if (error) *error = path.string() + ": " + std::strerror(errno);
    return false;
  }
  std::fputs("frame interval_ms work_ms state cpu_ms\n", file_);
  return true;
}

void FrameStats::Record(double intervalMs, double workMs, std::string_view state, double cpuMs) {
  if (!file_) return;
  Samples& all = samples_["all"];
  // The count is taken before this frame is added, so numbering starts at 0. The precision
  // argument bounds the state text, which need not end in a null character.
  std::fprintf(file_, "%zu %.3f %.3f %.*s %.3f\n", all.interval.size(), intervalMs, workMs,
               static_cast<int>(state.size()), state.data(), cpuMs);
  auto add = [&](Samples& s) {
    s.interval.push_back(intervalMs);
    s.work.push_back(workMs);
    s.cpu.push_back(cpuMs);
  };
  add(all);
  // The map's transparent comparison finds a string_view directly; a string is built only for a
  // state's first frame.
  auto it = samples_.find(state);
  if (it == samples_.end()) it = samples_.emplace(std::string(state), Samples()).first;
  add(it->second);
}

std::map<std::string, FrameStats::StateSummary> FrameStats::Close() {
  std::map<std::string, StateSummary> out;
  if (!file_) return out;
  std::fclose(file_);
  file_ = nullptr;
  for (auto& [state, s] : samples_)
    out[state] = {Summarize(std::move(s.interval)), Summarize(std::move(s.work)), Summarize(std::move(s.cpu))};
  samples_.clear();
  return out;
}

double FrameStats::ThreadCpuMs() {
  timespec t{};
  if (::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0) return 0;
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

FrameStats::Summary FrameStats::Summarize(std::vector<double> ms) {
  Summary s;
  s.frames = ms.size();
  if (ms.empty()) return s;
  std::sort(ms.begin(), ms.end());
  auto rank = [&ms](double p) {
    const auto n = static_cast<double>(ms.size());
    // Ranks count from 1: three samples at 0.5 give ceil(1.5) = 2, so index 1.
    const auto index = static_cast<std::size_t>(std::max(1.0, std::ceil(p * n))) - 1;
    return ms[std::min(index, ms.size() - 1)];
  };
  s.median = rank(0.5);
  s.p99 = rank(0.99);
  s.longest = ms.back();
  return s;
}

}  // namespace Skarnvald
