#pragma once
// Resumable routines as C++20 coroutines, run by the world's frame loop and owned by a
// component (stopped when its node leaves the active hierarchy or it is destroyed).
//
//   engine::Routine Page::ShowSequence() {
//     co_await engine::Seconds(0.2);           // scaled time
//     co_await engine::Until([&] { return loaded_; });
//     co_await LoadContent();                  // a nested routine
//     auto reply = co_await http.Get(url);     // an AsyncOp<T>
//   }
//   StartRoutine(ShowSequence());
//
// When each wait resumes (frame N is the frame the wait began in):
//   NextFrame()        routine phase of frame N+1
//   Seconds(t)         routine phase of the first frame after N where scaled time has advanced
//                      by t (never while the time scale is 0)
//   RealSeconds(t)     the same on the unscaled clock
//   Until(pred)        at once when pred already holds, else the routine phase of the first
//                      frame in which it holds
//   EndOfFrame()       end-of-frame phase of frame N (of N+1 when awaited at or after it)
//   AsyncOp<T>         at once when complete, else the routine phase once completed
//   RoutineRef         right after that routine ends (routine phase when it was stopped)
//   Routine (nested)   runs at once inside the caller; the caller goes on when it ends
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace engine {

class Component;
class RoutinePromise;
struct RoutineTask;
struct AsyncStateBase;

class [[nodiscard]] Routine {
 public:
  using promise_type = RoutinePromise;
  using Handle = std::coroutine_handle<RoutinePromise>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& other) noexcept : h_(std::exchange(other.h_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  bool valid() const { return static_cast<bool>(h_); }
  Handle Release() { return std::exchange(h_, {}); }

  // Awaiting a routine runs it nested in the awaiting one.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

 private:
  Handle h_;
};

class RoutinePromise {
 public:
  Routine get_return_object() { return Routine(Routine::Handle::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Routine::Handle h) noexcept;
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception();

  RoutineTask* task = nullptr;
  std::coroutine_handle<> continuation;
};

// A started routine; null when it could not start. Awaitable: waits for its end.
class RoutineRef {
 public:
  RoutineRef() = default;
  explicit RoutineRef(std::uint64_t id) : id_(id) {}
  std::uint64_t id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  bool IsRunning() const;

  bool await_ready() const { return !IsRunning(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}

 private:
  std::uint64_t id_ = 0;
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct Seconds {
  explicit Seconds(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct RealSeconds {
  explicit RealSeconds(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// With g++ 12, temporaries in a co_await operand can be destroyed twice. A predicate that
// owns something (a shared_ptr, a string) must be awaited through a named awaiter:
//   auto wait = engine::Until([state] { return state->done; });
//   co_await wait;
struct Until {
  explicit Until(std::function<bool()> p) : pred(std::move(p)) {}
  std::function<bool()> pred;
  bool await_ready() const { return !pred || pred(); }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

enum class RoutineWait { None, NextFrame, Seconds, RealSeconds, Until, EndOfFrame, Async, Routine };

class RoutineScheduler;

struct RoutineTask {
  RoutineScheduler* scheduler = nullptr;
  std::uint64_t id = 0;
  Weak<Component> owner;
  bool owned = false;
  Routine::Handle root;
  std::coroutine_handle<> leaf;
  RoutineWait wait = RoutineWait::None;
  std::int64_t frame = 0;
  double until = 0;
  std::function<bool()> pred;
  std::shared_ptr<AsyncStateBase> async;
  std::uint64_t other = 0;
  bool running = false;
  bool stopRequested = false;
  bool finished = false;
};

// The world's routine runner (World::Service<RoutineScheduler>()).
class RoutineScheduler : public WorldService {
 public:
  explicit RoutineScheduler(World& world);
  ~RoutineScheduler() override;

  static RoutineScheduler& Of(World& world) { return world.Service<RoutineScheduler>(); }
  // The scheduler running the routine of `h` (null for a routine that was never started).
  static RoutineScheduler* For(Routine::Handle h);

  // `owner` may be null for a routine of the world itself.
  RoutineRef Start(Routine routine, Component* owner = nullptr);
  void Stop(const RoutineRef& routine);
  void StopAll(const Component& owner);
  bool IsRunning(std::uint64_t id) const;
  std::size_t runningCount() const;

  // Called by the awaitables.
  void Suspend(Routine::Handle h, RoutineWait wait, double seconds = 0);
  void SuspendUntil(Routine::Handle h, std::function<bool()> pred);
  void SuspendOnAsync(Routine::Handle h, std::shared_ptr<AsyncStateBase> state);
  void SuspendOnRoutine(Routine::Handle h, std::uint64_t other);

  void OnComponentDeactivated(Component& component) override { StopAll(component); }

 private:
  RoutineTask* TaskOf(Routine::Handle h) const;
  bool Ready(const RoutineTask& task) const;
  bool OwnerGone(const RoutineTask& task) const;
  void RunPhase(bool endOfFrame);
  void Resume(RoutineTask& task);
  void WakeWaitersOf(std::uint64_t id);
  void Kill(RoutineTask& task);
  void Compact();

  World& world_;
  std::vector<std::unique_ptr<RoutineTask>> tasks_;
  std::uint64_t nextId_ = 1;
  int depth_ = 0;
  Subscription routineHook_;
  Subscription endOfFrameHook_;
};

}  // namespace engine
