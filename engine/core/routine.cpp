/*
 * Runs coroutines as tasks that stop at a wait and go on in a later phase of the world's frame. An
 * awaitable finds its scheduler through the task pointer in the coroutine's promise and records
 * there what it waits for. RunPhase, hooked to the routine and end-of-frame phases, resumes the
 * tasks whose wait is over and kills those whose owner is gone. Finished tasks stay in the list
 * until the outermost pass ends, so indices and references hold while routines start and stop one
 * another.
 */
#include "engine/core/routine.h"

#include <exception>
#include <string>

#include "engine/core/async_op.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/node.h"

namespace engine {

namespace {
// Float clocks stepped by fixed frames land a hair short of round numbers.
constexpr double kTimeSlack = 1e-6;
}  // namespace

// --- Routine

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    // The frame held so far has to be destroyed before its handle is overwritten, or it would
    // leak.
    if (h_) h_.destroy();
    h_ = std::exchange(other.h_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

// Starts the nested routine at once by handing control to it. It shares the parent's task, so a
// wait inside it reaches the same scheduler, and the parent is kept as the continuation to go back
// to when it ends.
std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  h_.promise().task = parent.promise().task;
  h_.promise().continuation = parent;
  return h_;
}

// A nested routine passes control straight to the one awaiting it. A root has no continuation, and
// the no-op handle returns to the resume() call in Resume. The frame stays suspended at its end,
// which is why done() can still be asked there.
std::coroutine_handle<> RoutinePromise::FinalAwaiter::await_suspend(Routine::Handle h) noexcept {
  if (auto c = h.promise().continuation) return c;
  return std::noop_coroutine();
}

// The exception is logged and goes no further. The routine then counts as ended, so a parent
// awaiting it carries on as after a normal end.
void RoutinePromise::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Exception(std::string("Routine failed: ") + e.what());
  } catch (...) {
    Log::Exception("Routine failed with an unknown exception");
  }
}

// --- awaitables

namespace {
RoutineScheduler* SchedulerOrComplain(Routine::Handle h) {
  RoutineScheduler* s = RoutineScheduler::For(h);
  if (!s) Log::Error("A routine waited without being started; it will not resume");
  return s;
}
}  // namespace

// Without a world or a scheduler the answer is false, so awaiting such a reference goes on at
// once.
bool RoutineRef::IsRunning() const {
  World* w = World::Current();
  RoutineScheduler* s = w ? w->FindService<RoutineScheduler>() : nullptr;
  return s && s->IsRunning(id_);
}

void RoutineRef::await_suspend(Routine::Handle h) const {
  if (auto* s = SchedulerOrComplain(h)) s->SuspendOnRoutine(h, id_);
}

void NextFrame::await_suspend(Routine::Handle h) const {
  if (auto* s = SchedulerOrComplain(h)) s->Suspend(h, RoutineWait::NextFrame);
}

void Seconds::await_suspend(Routine::Handle h) const {
  if (auto* s = SchedulerOrComplain(h)) s->Suspend(h, RoutineWait::Seconds, seconds);
}

void RealSeconds::await_suspend(Routine::Handle h) const {
  if (auto* s = SchedulerOrComplain(h)) s->Suspend(h, RoutineWait::RealSeconds, seconds);
}

void Until::await_suspend(Routine::Handle h) {
  // The predicate moves into the task, which keeps it for the checks of later frames.
  if (auto* s = SchedulerOrComplain(h)) s->SuspendUntil(h, std::move(pred));
}

void EndOfFrame::await_suspend(Routine::Handle h) const {
  if (auto* s = SchedulerOrComplain(h)) s->Suspend(h, RoutineWait::EndOfFrame);
}

// --- scheduler

RoutineScheduler::RoutineScheduler(World& world) : world_(world) {
  routineHook_ = world_.AddHook(FramePhase::Routines, [this] { RunPhase(false); });
  endOfFrameHook_ = world_.AddHook(FramePhase::EndOfFrame, [this] { RunPhase(true); });
}

RoutineScheduler::~RoutineScheduler() {
  // The hooks go first, so no phase can call into a scheduler that is being torn down.
  routineHook_.Reset();
  endOfFrameHook_.Reset();
  for (auto& t : tasks_) {
    // With the flag still set, Kill would only note a stop request and leave the frame
    // undestroyed.
    t->running = false;
    Kill(*t);
  }
}

RoutineScheduler* RoutineScheduler::For(Routine::Handle h) {
  RoutineTask* t = h ? h.promise().task : nullptr;
  return t ? t->scheduler : nullptr;
}

RoutineTask* RoutineScheduler::TaskOf(Routine::Handle h) const { return h.promise().task; }

RoutineRef RoutineScheduler::Start(Routine routine, Component* owner) {
  // Nothing has run before this point, because a routine starts suspended. On an early return the
  // parameter's destructor frees the frame.
  if (!routine.valid()) return {};
  if (owner && (owner->IsDestroying() || !owner->node() || !owner->node()->activeInHierarchy())) {
    Log::Error("StartRoutine: \"" + owner->name() + "\" is not active; the routine was not started");
    return {};
  }
  auto task = std::make_unique<RoutineTask>();
  task->scheduler = this;
  task->id = nextId_++;
  task->owner = owner;
  // Tells a routine that never had an owner from one whose owner has died, since both read as null
  // through the weak handle.
  task->owned = owner != nullptr;
  task->root = routine.Release();
  task->root.promise().task = task.get();
  task->leaf = task->root;
  // Tasks are held by pointer, so this reference survives the list growing while the routine
  // starts others.
  RoutineTask& t = *task;
  tasks_.push_back(std::move(task));
  // Runs up to the first real wait before Start returns. A routine that ends without waiting gives
  // an empty reference.
  Resume(t);
  return t.finished ? RoutineRef{} : RoutineRef{t.id};
}

void RoutineScheduler::Stop(const RoutineRef& routine) {
  // Walks by index because Kill destroys a coroutine frame, and destructors in it may start
  // routines and grow the list.
  for (std::size_t i = 0; i < tasks_.size(); ++i)
    if (tasks_[i]->id == routine.id() && !tasks_[i]->finished) Kill(*tasks_[i]);
}

void RoutineScheduler::StopAll(const Component& owner) {
  for (std::size_t i = 0; i < tasks_.size(); ++i) {
    RoutineTask& t = *tasks_[i];
    // Compares identities rather than pointers, so a new component at a reused address doesn't
    // match an old owner.
    if (t.owned && !t.finished && t.owner.id() == owner.id()) Kill(t);
  }
}

bool RoutineScheduler::IsRunning(std::uint64_t id) const {
  if (id == 0) return false;
  for (auto& t : tasks_)
    if (t->id == id) return !t->finished && !t->stopRequested;
  return false;
}

std::size_t RoutineScheduler::runningCount() const {
  std::size_t n = 0;
  for (auto& t : tasks_)
    if (!t->finished && !t->stopRequested) ++n;
  return n;
}

void RoutineScheduler::Suspend(Routine::Handle h, RoutineWait wait, double seconds) {
  RoutineTask* t = TaskOf(h);
  // h is the innermost routine, possibly a nested one, and Resume goes straight back to it. The
  // parents follow through their continuations.
  t->leaf = h;
  t->wait = wait;
  t->frame = world_.frameCount();
  switch (wait) {
    case RoutineWait::Seconds: t->until = world_.time() + seconds; break;
    case RoutineWait::RealSeconds: t->until = world_.unscaledTime() + seconds; break;
    case RoutineWait::EndOfFrame: {
      // A wait begun before the end-of-frame phase ends in this frame, a later one in the next. In
      // frame 7, one from the routine phase stores 7 and one from the end-of-frame phase stores 8,
      // so a loop on EndOfFrame runs once per frame.
      const FramePhase p = world_.phase();
      const bool beforeEnd =
          p != FramePhase::Idle && p != FramePhase::EndOfFrame && p != FramePhase::Render && p != FramePhase::Destroy;
      t->frame = beforeEnd ? world_.frameCount() : world_.frameCount() + 1;
      break;
    }
    default: break;
  }
}

void RoutineScheduler::SuspendUntil(Routine::Handle h, std::function<bool()> pred) {
  Suspend(h, RoutineWait::Until);
  TaskOf(h)->pred = std::move(pred);
}

void RoutineScheduler::SuspendOnAsync(Routine::Handle h, std::shared_ptr<AsyncStateBase> state) {
  Suspend(h, RoutineWait::Async);
  TaskOf(h)->async = std::move(state);
}

void RoutineScheduler::SuspendOnRoutine(Routine::Handle h, std::uint64_t other) {
  Suspend(h, RoutineWait::Routine);
  TaskOf(h)->other = other;
}

bool RoutineScheduler::OwnerGone(const RoutineTask& t) const {
  if (!t.owned) return false;
  Component* c = t.owner.Get();
  return !c || c->IsDestroying() || !c->node() || !c->node()->activeInHierarchy();
}

bool RoutineScheduler::Ready(const RoutineTask& t) const {
  const std::int64_t frame = world_.frameCount();
  switch (t.wait) {
    case RoutineWait::NextFrame: return frame > t.frame;
    // The frame test makes even Seconds(0) wait for a later frame.
    case RoutineWait::Seconds: return frame > t.frame && world_.time() + kTimeSlack >= t.until;
    case RoutineWait::RealSeconds: return frame > t.frame && world_.unscaledTime() + kTimeSlack >= t.until;
    case RoutineWait::Until: return !t.pred || t.pred();
    case RoutineWait::Async: return !t.async || t.async->done;
    // Also covers a routine that was stopped: Kill wakes nobody, so its waiters notice here in the
    // routine phase.
    case RoutineWait::Routine: return !IsRunning(t.other);
    case RoutineWait::EndOfFrame:
    case RoutineWait::None: return false;
  }
  return false;
}

void RoutineScheduler::RunPhase(bool endOfFrame) {
  ++depth_;
  // Routines started during this pass wait for the next one.
  const std::size_t count = tasks_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RoutineTask& t = *tasks_[i];
    // A task can be running here when a routine itself steps a frame. Resuming a coroutine that
    // isn't suspended is undefined.
    if (t.finished || t.running) continue;
    // Checked before the wait, so a predicate that captured the owner isn't called once the owner
    // is gone.
    if (OwnerGone(t)) {
      Kill(t);
      continue;
    }
    const bool ready = endOfFrame ? (t.wait == RoutineWait::EndOfFrame && world_.frameCount() >= t.frame)
                                  : (t.wait != RoutineWait::EndOfFrame && Ready(t));
    if (ready) Resume(t);
  }
  --depth_;
  // Only the outermost pass removes tasks, since an inner one would shift the indices of the loops
  // around it.
  if (depth_ == 0) Compact();
}

void RoutineScheduler::Resume(RoutineTask& t) {
  // The old wait is cleared before resuming, because the routine may record its next one before
  // resume() returns.
  t.wait = RoutineWait::None;
  t.pred = nullptr;
  t.async.reset();
  t.running = true;
  ++depth_;
  t.leaf.resume();
  --depth_;
  t.running = false;
  // The root decides whether the task is over, as leaf may be a nested routine that has long
  // ended.
  if (t.root && t.root.done()) {
    t.finished = true;
    t.root.destroy();
    t.root = {};
    WakeWaitersOf(t.id);
  } else if (t.stopRequested) {
    Kill(t);
  }
}

void RoutineScheduler::WakeWaitersOf(std::uint64_t id) {
  // A routine waiting for this one goes on in the same pass rather than a frame later.
  for (std::size_t i = 0; i < tasks_.size(); ++i) {
    RoutineTask& w = *tasks_[i];
    // The woken routine may end in turn and wake its own waiters, so a chain of waits can unwind
    // within one pass.
    if (!w.finished && !w.running && w.wait == RoutineWait::Routine && w.other == id && !OwnerGone(w)) Resume(w);
  }
}

// Ends a task for good. Destroying the root is enough for nested routines too, because each is
// held by the frame that awaits it.
void RoutineScheduler::Kill(RoutineTask& t) {
  if (t.finished) return;
  if (t.running) {
    // Still on the stack: it ends at its next wait.
    t.stopRequested = true;
    // This is the case of a routine that stops itself: its frame can't be destroyed while its code
    // runs, so Resume finishes the job.
    return;
  }
  // Set before the frame is destroyed, so a destructor that stops this routine again finds nothing
  // left to do.
  t.finished = true;
  t.pred = nullptr;
  t.async.reset();
  if (t.root) {
    Routine::Handle h = std::exchange(t.root, {});
    h.destroy();
  }
}

void RoutineScheduler::Compact() {
  std::erase_if(tasks_, [](const std::unique_ptr<RoutineTask>& t) { return t->finished && !t->running; });
}

// --- component side

RoutineRef Component::StartRoutine(Routine routine) {
  World* w = node_ ? node_->world() : World::Current();
  // Returning here drops the routine without running any of it.
  if (!w) return {};
  return RoutineScheduler::Of(*w).Start(std::move(routine), this);
}

void Component::StopRoutine(const RoutineRef& routine) {
  World* w = node_ ? node_->world() : World::Current();
  // A world without a scheduler has no routines to stop, so this only looks one up instead of
  // asking for the service as StartRoutine does.
  if (auto* s = w ? w->FindService<RoutineScheduler>() : nullptr) s->Stop(routine);
}

void Component::StopAllRoutines() {
  World* w = node_ ? node_->world() : World::Current();
  if (auto* s = w ? w->FindService<RoutineScheduler>() : nullptr) s->StopAll(*this);
}

}  // namespace engine
