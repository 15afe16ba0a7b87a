#pragma once
// The pending result of work that finishes on a later frame (a content load, an HTTP call).
// The producer keeps a copy and calls Complete once; consumers read it, add completion
// callbacks, or co_await it from a routine. Copies share one state. Main loop only.
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/routine.h"

namespace engine {

struct AsyncStateBase {
  virtual ~AsyncStateBase() = default;
  bool done = false;
  float progress = 0;
};

template <typename T>
class AsyncOp {
 public:
  AsyncOp() : s_(std::make_shared<State>()) {}
  static AsyncOp Completed(T value) {
    AsyncOp op;
    op.Complete(std::move(value));
    return op;
  }

  bool IsDone() const { return s_->done; }
  float progress() const { return s_->progress; }
  void SetProgress(float p) {
    if (!s_->done) s_->progress = p;
  }
  // Only meaningful once done.
  const T& Result() const { return *s_->value; }

  // The first completion wins; later ones are ignored. Callbacks run at once, in order.
  void Complete(T value) {
    if (s_->done) return;
    s_->value = std::move(value);
    s_->done = true;
    s_->progress = 1;
    auto callbacks = std::move(s_->callbacks);
    s_->callbacks.clear();
    for (auto& cb : callbacks) cb(*s_->value);
  }
  // Runs at once when already complete.
  void OnCompleted(std::function<void(const T&)> fn) {
    if (!fn) return;
    if (s_->done)
      fn(*s_->value);
    else
      s_->callbacks.push_back(std::move(fn));
  }

  bool await_ready() const { return s_->done; }
  void await_suspend(Routine::Handle h) const {
    if (RoutineScheduler* rs = RoutineScheduler::For(h)) rs->SuspendOnAsync(h, s_);
  }
  T await_resume() const { return *s_->value; }

 private:
  struct State : AsyncStateBase {
    std::optional<T> value;
    std::vector<std::function<void(const T&)>> callbacks;
  };
  std::shared_ptr<State> s_;
};

}  // namespace engine
