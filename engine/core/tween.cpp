/*
 * Creates tweens and moves them on once a frame. Value and DelayedCall ask the current world's
 * manager for a record, fill in its functions and return a handle that holds only the id; setters
 * find the record again through that id. The manager's hook runs Step in the Tweens phase, which
 * advances the records in creation order and then erases the finished ones. Cancelling merely
 * marks a record as done, so it stays valid while its own callbacks run.
 */
#include "engine/core/tween.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/core/object_tween.h"

namespace engine {

namespace {

// Seconds by which a clock may fall short and still count as there, so that rounding in summed
// deltas does not cost an extra frame.
constexpr double kTimeSlack = 1e-6;

TweenManager* Manager() {
  World* w = World::Current();
  return w ? &TweenManager::Of(*w) : nullptr;
}

// Tweens owned by a component aim at its node, so cancelling the node's tweens finds them.
ObjectId TargetOf(const Object* o) {
  if (!o) return {};
  if (auto* c = dynamic_cast<const Component*>(o)) return c->node() ? c->node()->id() : o->id();
  return o->id();
}

}  // namespace

// --- Tween handle

TweenRecord* Tween::Record() const {
  TweenManager* m = Manager();
  return m ? m->Find(id_) : nullptr;
}

bool Tween::IsRunning() const { return Tweens::IsRunning(id_); }
void Tween::Cancel() const { Tweens::Cancel(id_); }

Tween& Tween::SetEase(Ease ease) {
  if (auto* r = Record()) r->ease = ease;
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  if (auto* r = Record()) r->delayLeft = std::max(0.0f, seconds);
  return *this;
}
Tween& Tween::SetLoops(int plays, LoopType type) {
  if (auto* r = Record()) {
    r->loops = plays == 0 ? 1 : plays;
    r->loopType = type;
  }
  return *this;
}
Tween& Tween::SetUnscaledTime(bool unscaled) {
  if (auto* r = Record()) r->unscaled = unscaled;
  return *this;
}
Tween& Tween::OnStart(std::function<void()> fn) {
  if (auto* r = Record()) r->onStart = std::move(fn);
  return *this;
}
Tween& Tween::OnUpdate(std::function<void(float)> fn) {
  if (auto* r = Record()) r->onUpdate = std::move(fn);
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
  if (auto* r = Record()) r->onComplete = std::move(fn);
  return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
  if (auto* r = Record()) r->onKill = std::move(fn);
  return *this;
}

// --- manager

TweenManager::TweenManager(World& world) : world_(world) {
  hook_ = world_.AddHook(FramePhase::Tweens, [this] { Step(); });
}

TweenManager::~TweenManager() { hook_.Reset(); }

TweenRecord& TweenManager::Add(Object* owner, float duration) {
  auto r = std::make_unique<TweenRecord>();
  r->id = nextId_++;
  r->owner = owner;
  // A weak handle to nothing and one to a dead object both read as not alive; this flag keeps
  // ownerless tweens running.
  r->owned = owner != nullptr;
  r->target = TargetOf(owner);
  r->duration = std::max(0.0f, duration);
  const FramePhase p = world_.phase();
  const bool beforeTweens =
      p == FramePhase::Input || p == FramePhase::Network || p == FramePhase::Update || p == FramePhase::Routines;
  // A tween made earlier in the frame than the tween phase takes a step without time in it. Made
  // between frames or later in the frame, it gets -1, and its first step, in the next frame,
  // counts the full delta.
  r->stillFrame = beforeTweens ? world_.frameCount() : -1;
  TweenRecord& ref = *r;
  byId_[ref.id] = &ref;
  records_.push_back(std::move(r));
  return ref;
}

TweenRecord* TweenManager::Find(TweenId id) {
  auto it = byId_.find(id);
  return it == byId_.end() || it->second->done ? nullptr : it->second;
}

void TweenManager::Cancel(TweenId id, bool callComplete) {
  TweenRecord* r = Find(id);
  if (!r) return;
  const bool alive = Alive(*r);
  const bool call = callComplete && r->onComplete && alive;
  // Set before the callback, so cancelling the same id from inside it finds nothing. Completing
  // this way runs onComplete but does not apply the end value; if there is no onComplete, onKill
  // runs instead.
  r->done = true;
  if (call) {
    auto fn = std::move(r->onComplete);
    fn();
  } else if (alive && r->onKill) {
    auto fn = std::move(r->onKill);
    fn();
  }
}

void TweenManager::CancelAll(const Object& target, bool callComplete) {
  const ObjectId id = target.id();
  // Ids are collected first because a callback may add tweens, which could reallocate records_
  // during the loop.
  std::vector<TweenId> hits;
  for (auto& r : records_)
    if (!r->done && (r->target == id || (r->owned && r->owner.id() == id))) hits.push_back(r->id);
  for (TweenId t : hits) Cancel(t, callComplete);
}

bool TweenManager::IsRunning(TweenId id) const {
  auto it = byId_.find(id);
  return it != byId_.end() && Alive(*it->second);
}

bool TweenManager::IsTweening(const Object& target) const {
  const ObjectId id = target.id();
  for (auto& r : records_)
    if (Alive(*r) && (r->target == id || r->owner.id() == id)) return true;
  return false;
}

std::size_t TweenManager::activeCount() const {
  std::size_t n = 0;
  for (auto& r : records_)
    if (Alive(*r)) ++n;
  return n;
}

void TweenManager::Step() {
  // Tweens created by callbacks of this pass take their first step in the next frame.
  const std::size_t count = records_.size();
  // Uses indexes because a callback's Add may reallocate records_; the reference r stays valid, as
  // the vector moves the unique_ptrs and not the records.
  for (std::size_t i = 0; i < count; ++i) {
    TweenRecord& r = *records_[i];
    if (r.done) continue;
    if (!Alive(r)) {
      r.done = true;
      continue;
    }
    StepOne(r);
  }
  std::erase_if(records_, [this](const std::unique_ptr<TweenRecord>& r) {
    if (!r->done) return false;
    byId_.erase(r->id);
    return true;
  });
}

void TweenManager::StepOne(TweenRecord& r) {
  double dt = r.unscaled ? world_.unscaledDeltaTime() : world_.deltaTime();
  if (r.stillFrame == world_.frameCount()) dt = 0;
  if (r.delayLeft > 0) {
    r.delayLeft -= static_cast<float>(dt);
    if (r.delayLeft > kTimeSlack) return;
    // What the frame has left after the delay goes into the play: with a delay of 0.3 and 0.25 s
    // frames, 0.05 remains after the first and the second passes on 0.2.
    dt = std::max(0.0, -static_cast<double>(r.delayLeft));
    r.delayLeft = 0;
  }
  // Each callback may cancel the tween or kill its owner.
  auto gone = [&] { return !Alive(r); };
  if (!r.started) {
    r.started = true;
    // Runs once the delay is over, so the start value is the one at that moment, taken before
    // onStart can change it.
    if (r.begin) r.begin();
    if (r.onStart) r.onStart();
    if (gone()) return;
  }
  r.elapsed += dt;
  // A zero duration ends in its first step, which also keeps it away from the division below.
  const bool end = r.duration <= 0 || r.elapsed + kTimeSlack >= r.duration;
  const float t = end ? 1.0f : static_cast<float>(r.elapsed / r.duration);
  // Odd plays run back: with two plays a value goes from 0 to 1, then from 1 to 0 along the same
  // curve.
  const bool backwards = r.loopType == LoopType::PingPong && (r.played % 2) == 1;
  const float e = Evaluate(r.ease, backwards ? 1.0f - t : t);
  const float reported = r.apply ? r.apply(e) : e;
  if (r.onUpdate) r.onUpdate(reported);
  if (gone() || !end) return;
  ++r.played;
  if (r.loops < 0 || r.played < r.loops) {
    // Overshoot carries over: 0.5 elapsed of a 0.4 duration starts the next play at 0.1.
    r.elapsed = std::max(0.0, r.elapsed - r.duration);
    r.delayLeft = r.loopDelay;
    if (r.onLoop) r.onLoop();
    return;
  }
  // Marked first, so inside onComplete the tween no longer runs and cancelling it does nothing.
  r.done = true;
  if (r.onComplete) {
    auto fn = std::move(r.onComplete);
    fn();
  }
}

// --- factories

Tween Tweens::Value(Object* owner, float from, float to, float time) {
  TweenManager* m = Manager();
  if (!m) return {};
  TweenRecord& r = m->Add(owner, time);
  r.apply = [from, to](float e) { return from + (to - from) * e; };
  return Tween(r.id);
}

namespace {

// The member pointers choose the property that is read and written. LerpUnclamped lets an ease
// that leaves 0..1 carry the value past its end.
Tween Vector3Tween(Node* node, Vector3 to, float time, Vector3 (Node::*get)() const, void (Node::*set)(Vector3)) {
  return ObjectTween(
      node, time, [get](Node& n) { return (n.*get)(); }, [set](Node& n, Vector3 v) { (n.*set)(v); },
      [to](Vector3 from, float e) { return Vector3::LerpUnclamped(from, to, e); }, kReportEase);
}

}  // namespace

Tween Tweens::Move(Node* node, Vector3 to, float time) {
  return Vector3Tween(node, to, time, &Node::position, &Node::SetPosition);
}

Tween Tweens::MoveLocal(Node* node, Vector3 to, float time) {
  return Vector3Tween(node, to, time, &Node::localPosition, &Node::SetLocalPosition);
}

Tween Tweens::Scale(Node* node, Vector3 to, float time) {
  return Vector3Tween(node, to, time, &Node::localScale, &Node::SetLocalScale);
}

Tween Tweens::Rotate(Node* node, Quaternion to, float time) {
  return ObjectTween(
      node, time, [](Node& n) { return n.localRotation(); }, [](Node& n, Quaternion q) { n.SetLocalRotation(q); },
      [to](Quaternion from, float e) { return Quaternion::Slerp(from, to, e); }, kReportEase);
}

// With zero duration the play ends in the step in which the delay runs out. SetLoops(3) leads to
// two calls through onLoop and one through onComplete; setting OnComplete on the handle replaces
// that last call.
Tween Tweens::DelayedCall(Object* owner, float delay, std::function<void()> fn) {
  TweenManager* m = Manager();
  if (!m) return {};
  TweenRecord& r = m->Add(owner, 0);
  r.delayLeft = std::max(0.0f, delay);
  r.loopDelay = r.delayLeft;  // each loop waits again
  r.onLoop = fn;
  r.onComplete = std::move(fn);
  return Tween(r.id);
}

void Tweens::Cancel(TweenId id, bool callComplete) {
  if (TweenManager* m = Manager()) m->Cancel(id, callComplete);
}

void Tweens::CancelAll(const Object* target, bool callComplete) {
  if (TweenManager* m = Manager(); m && target) m->CancelAll(*target, callComplete);
}

bool Tweens::IsRunning(TweenId id) {
  TweenManager* m = Manager();
  return m && m->IsRunning(id);
}

bool Tweens::IsTweening(const Object* target) {
  TweenManager* m = Manager();
  return m && target && m->IsTweening(*target);
}

}  // namespace engine
