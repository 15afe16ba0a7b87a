#include "client/frame_stats.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace Skarnvald {

FrameStats::~FrameStats() { Close(); }

bool FrameStats::Open(const std::filesystem::path& path, std::string* error) {
  Close();
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) {
    if (error) *error = path.string() + ": " + std::strerror(errno);
    return false;
  }
  std::fputs("frame interval_ms work_ms state\n", file_);
  return true;
}

void FrameStats::Record(double intervalMs, double workMs, std::string_view state) {
  if (!file_) return;
  std::vector<double>& all = intervals_["all"];
  std::fprintf(file_, "%zu %.3f %.3f %.*s\n", all.size(), intervalMs, workMs, static_cast<int>(state.size()),
               state.data());
  all.push_back(intervalMs);
  auto it = intervals_.find(state);
  if (it == intervals_.end()) it = intervals_.emplace(std::string(state), std::vector<double>()).first;
  it->second.push_back(intervalMs);
}

std::map<std::string, FrameStats::Summary> FrameStats::Close() {
  std::map<std::string, Summary> out;
  if (!file_) return out;
  std::fclose(file_);
  file_ = nullptr;
  for (auto& [state, ms] : intervals_) out[state] = Summarize(std::move(ms));
  intervals_.clear();
  return out;
}

FrameStats::Summary FrameStats::Summarize(std::vector<double> ms) {
  Summary s;
  s.frames = ms.size();
  if (ms.empty()) return s;
  std::sort(ms.begin(), ms.end());
  auto rank = [&ms](double p) {
    const auto n = static_cast<double>(ms.size());
    const auto index = static_cast<std::size_t>(std::max(1.0, std::ceil(p * n))) - 1;
    return ms[std::min(index, ms.size() - 1)];
  };
  s.median = rank(0.5);
  s.p99 = rank(0.99);
  s.longest = ms.back();
  return s;
}

}  // namespace Skarnvald
