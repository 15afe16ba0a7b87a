#pragma once
// Records the log lines written while it lives (for tests and tools). Lines written on
// other threads arrive with Log::Pump().
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace engine {

class LogCapture {
 public:
  LogCapture() {
    Log::SetMainThread();
    handle_ =
        Log::OnMessage().Add([this](LogLevel level, const std::string& line) { lines_.emplace_back(level, line); });
  }
  ~LogCapture() { handle_.Reset(); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::pair<LogLevel, std::string>>& lines() const { return lines_; }
  std::size_t Count(LogLevel level) const {
    std::size_t n = 0;
    for (const auto& l : lines_) n += l.first == level;
    return n;
  }
  bool Contains(std::string_view part) const {
    for (const auto& l : lines_) {
      if (l.second.find(part) != std::string::npos) return true;
    }
    return false;
  }
  void Clear() { lines_.clear(); }

 private:
  std::vector<std::pair<LogLevel, std::string>> lines_;
  Subscription handle_;
};

}  // namespace engine
