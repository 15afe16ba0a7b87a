#pragma once
// A frame's allowance of time for work that may wait for a later frame (instantiations,
// model loads, pool fills): the work runs piece by piece while the allowance lasts, and what
// is left waits for the next frame. The first piece of a frame always runs, so work that
// costs more than the allowance still moves, one piece a frame. A budget of 0 is unlimited.
//
// One FrameBudget covers one frame's run of one kind of work; it lives on the stack of the
// frame's step. The clock is a parameter so tests can charge each piece a known cost.
// Main thread only.
#include <functional>

namespace engine {

class FrameBudget {
 public:
  // Milliseconds from any fixed origin; steady.
  using Clock = std::function<double()>;
  static double SteadyMs();

  explicit FrameBudget(double budgetMs, Clock clock = &FrameBudget::SteadyMs);

  // Whether the next piece of work may start now; counts it as started when it may.
  bool TryStart();
  bool unlimited() const { return budgetMs_ <= 0; }
  // Pieces started, and time spent since the first one.
  int started() const { return started_; }
  double spentMs() const;

 private:
  double budgetMs_;
  Clock clock_;
  double firstStartMs_ = 0;
  int started_ = 0;
};

}  // namespace engine
