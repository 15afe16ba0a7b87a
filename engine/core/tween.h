#pragma once
// Tweens and delayed calls, advanced in the world's tween phase.
//
//   TweenId id = Tweens::Scale(node, {0.8f, 0.8f, 0.8f}, 0.1f).SetEase(Ease::OutQuad).id();
//   Tweens::DelayedCall(this, 0.5f, [] { ... });
//   Tweens::Cancel(id);            // a finished or unknown id is a no-op
//   Tweens::CancelAll(node);       // every tween on that object
//
// Ids are positive and never reused in a run; 0 means none. Every tween has an owner:
// when it dies the tween is dropped without further callbacks. Timing: a tween created
// during a frame before the tween phase takes its first step (start value, OnStart) in that
// phase without advancing; afterwards each frame advances it by the frame's delta, scaled
// or unscaled. A delay or duration counts as elapsed once the clock reaches it.
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/ease.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace engine {

class Node;
class CanvasGroup;
class Graphic;
class RectTransform;

using TweenId = int;

enum class LoopType { Restart, PingPong };

struct TweenRecord {
  TweenId id = 0;
  Weak<Object> owner;
  bool owned = false;
  ObjectId target;  // what CancelAll matches besides the owner
  float delayLeft = 0;
  float duration = 0;
  double elapsed = 0;
  Ease ease = Ease::Linear;
  int loops = 1;  // plays in all; negative: forever
  int played = 0;
  LoopType loopType = LoopType::Restart;
  bool unscaled = false;
  std::int64_t stillFrame = -1;  // frame in which it was created: no time passes for it
  bool started = false;
  bool done = false;
  std::function<void()> begin;        // captures start values
  std::function<float(float)> apply;  // eased fraction -> value reported to OnUpdate
  std::function<void()> onStart;
  std::function<void(float)> onUpdate;
  std::function<void()> onComplete;
  std::function<void()> onKill;  // cancelled without its completion, owner alive
  std::function<void()> onLoop;  // at the end of every play but the last
  float loopDelay = 0;           // waited again before every further play
};

// Handle to set up a new tween; every setter is a no-op once the tween is gone.
class Tween {
 public:
  Tween() = default;
  explicit Tween(TweenId id) : id_(id) {}
  TweenId id() const { return id_; }
  bool IsRunning() const;
  void Cancel() const;

  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  Tween& SetLoops(int plays, LoopType type = LoopType::Restart);
  Tween& SetUnscaledTime(bool unscaled = true);
  Tween& OnStart(std::function<void()> fn);
  // Value tweens report their value; the others their eased fraction.
  Tween& OnUpdate(std::function<void(float)> fn);
  Tween& OnComplete(std::function<void()> fn);
  // Called once when the tween is cancelled without its completion running (not when
  // its owner dies): lets an owner keep no list it has to poll.
  Tween& OnKill(std::function<void()> fn);

 private:
  TweenRecord* Record() const;
  TweenId id_ = 0;
};

class TweenManager : public WorldService {
 public:
  explicit TweenManager(World& world);
  ~TweenManager() override;
  static TweenManager& Of(World& world) { return world.Service<TweenManager>(); }

  TweenRecord& Add(Object* owner, float duration);
  TweenRecord* Find(TweenId id);
  void Cancel(TweenId id, bool callComplete = false);
  void CancelAll(const Object& target, bool callComplete = false);
  bool IsRunning(TweenId id) const;
  bool IsTweening(const Object& target) const;
  std::size_t activeCount() const;

 private:
  void Step();
  void StepOne(TweenRecord& r);
  bool Alive(const TweenRecord& r) const { return !r.done && (!r.owned || r.owner.IsAlive()); }

  World& world_;
  std::vector<std::unique_ptr<TweenRecord>> records_;
  std::unordered_map<TweenId, TweenRecord*> byId_;
  TweenId nextId_ = 1;
  Subscription hook_;
};

// The tweens of the current world.
class Tweens {
 public:
  static Tween Value(Object* owner, float from, float to, float time);
  static Tween Move(Node* node, Vector3 to, float time);  // world position
  static Tween MoveLocal(Node* node, Vector3 to, float time);
  static Tween Scale(Node* node, Vector3 to, float time);
  static Tween Rotate(Node* node, Quaternion to, float time);  // local rotation
  static Tween Alpha(CanvasGroup* group, float to, float time);
  static Tween ColorTo(Graphic* graphic, Color to, float time);
  // A UI rectangle's anchored position (defined with the UI types).
  static Tween AnchorPos(RectTransform* rect, Vector2 to, float time);
  // Calls `fn` once `delay` has passed; with SetLoops, again after every further `delay`.
  static Tween DelayedCall(Object* owner, float delay, std::function<void()> fn);

  static void Cancel(TweenId id, bool callComplete = false);
  // Tweens owned by the object or aimed at it (a component's tweens aim at its node).
  static void CancelAll(const Object* target, bool callComplete = false);
  static bool IsRunning(TweenId id);
  static bool IsTweening(const Object* target);
};

}  // namespace engine
