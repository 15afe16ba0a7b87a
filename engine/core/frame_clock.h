#pragma once
// The time a frame advances the world by: the real time since the previous frame, capped
// so that a stall (a debugger, a swapped-out process, a slow disk) does not jump the game
// ahead by seconds. A fixed step is for runs that must be repeatable frame by frame
// (screenshots after N frames), never for play: on a loaded machine it slows the game down.
#include <algorithm>
#include <chrono>
#include <optional>

namespace engine {

class FrameClock {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr double kDefaultCap = 1.0 / 3.0;

  explicit FrameClock(std::optional<double> fixedStep = std::nullopt, double cap = kDefaultCap)
      : fixedStep_(fixedStep), cap_(cap > 0 ? cap : kDefaultCap) {}

  // The step of the frame that begins at `now`; the first frame takes `firstStep`.
  double Tick(Clock::time_point now, double firstStep) {
    const bool first = !last_;
    const double since = first ? firstStep : std::chrono::duration<double>(now - *last_).count();
    last_ = now;
    if (fixedStep_) return *fixedStep_;
    return std::clamp(since, 0.0, cap_);
  }

  bool fixed() const { return fixedStep_.has_value(); }
  double cap() const { return cap_; }

 private:
  std::optional<double> fixedStep_;
  double cap_;
  std::optional<Clock::time_point> last_;
};

}  // namespace engine
