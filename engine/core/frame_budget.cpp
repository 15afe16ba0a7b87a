/*
 * Lets pieces of work start according to the time passed since the first start, leaving the clock
 * unread when the budget is unlimited.
 */
#include "engine/core/frame_budget.h"

#include <chrono>
#include <utility>

namespace engine {

double FrameBudget::SteadyMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

FrameBudget::FrameBudget(double budgetMs, Clock clock) : budgetMs_(budgetMs), clock_(std::move(clock)) {}

bool FrameBudget::TryStart() {
  if (started_ == 0) {
    if (!unlimited()) firstStartMs_ = clock_();
    ++started_;
    return true;
  }
  // Reaching the budget exactly already refuses: with 4 ms, a start at 3 ms passes and one at 4 ms
  // does not.
  if (!unlimited() && clock_() - firstStartMs_ >= budgetMs_) return false;
  ++started_;
  return true;
}

double FrameBudget::spentMs() const { return started_ == 0 || unlimited() ? 0 : clock_() - firstStartMs_; }

}  // namespace engine
