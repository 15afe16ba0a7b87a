#pragma once
// The world: the node tree, the clocks and the one frame loop that drives everything
// on the main thread. Order of one Frame(dt):
//   input hooks -> network pumps (log lines of other threads first) -> Start/Update ->
//   routines -> tweens and delayed calls -> LateUpdate -> end-of-frame waits ->
//   render hooks -> deferred destroys.
// Subsystems hook into the phases (AddHook) or live in the world as services
// (Service<T>()), which are dropped with the world, so a new World is a clean slate.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"

namespace engine {

class Node;
class Component;

enum class FramePhase { Idle, Input, Network, Update, Routines, Tweens, LateUpdate, EndOfFrame, Render, Destroy };
inline constexpr int kFramePhaseCount = 10;

// Per-world facility created on first use; sees components go and objects die.
class WorldService {
 public:
  virtual ~WorldService() = default;
  // The component stopped being active and enabled because its node left the active
  // hierarchy or it is being destroyed.
  virtual void OnComponentDeactivated(Component&) {}
  virtual void OnObjectDestroyed(Object&) {}
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world nodes are created in: the most recently constructed one still alive.
  static World* Current();

  void Frame(float deltaSeconds);
  FramePhase phase() const { return phase_; }

  // --- clocks
  double time() const { return time_; }  // scaled seconds since the world began
  float deltaTime() const { return deltaTime_; }
  double unscaledTime() const { return unscaledTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  std::int64_t frameCount() const { return frameCount_; }  // 1 during the first frame
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale);
  // A longer frame (a stall) advances the clocks by this much only.
  float maximumDeltaTime() const { return maximumDeltaTime_; }
  void SetMaximumDeltaTime(float seconds) { maximumDeltaTime_ = seconds > 0 ? seconds : maximumDeltaTime_; }

  // --- phase hooks (Input, Network, Routines, Tweens, EndOfFrame, Render)
  // The hook stays while its subscription lives.
  Subscription AddHook(FramePhase phase, std::function<void()> fn);
  Subscription AddNetworkPump(std::function<void()> fn) { return AddHook(FramePhase::Network, std::move(fn)); }
  Subscription AddInputHook(std::function<void()> fn) { return AddHook(FramePhase::Input, std::move(fn)); }
  Subscription AddRenderHook(std::function<void()> fn) { return AddHook(FramePhase::Render, std::move(fn)); }

  // --- tree
  std::vector<Node*> roots() const;
  Node* FindRoot(std::string_view name) const;
  // Inactive holder for templates: nodes below it never wake; Instantiate copies them out.
  Node* templates() const { return templates_.get(); }

  // Deferred destruction (see engine::Destroy).
  void Destroy(Object* object);
  std::size_t pendingDestroyCount() const { return pendingDestroy_.size(); }

  // The application asked to end (back navigation's quit, the settings' Quit, the window's
  // close button): the loop that drives the world ends after the current frame.
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // OnApplicationPause(paused) on every active and enabled component.
  void SetApplicationPaused(bool paused);
  bool applicationPaused() const { return paused_; }

  // Destroys every node at once (OnDisable/OnDestroy run), drops the services and resets
  // the clocks. Not allowed inside Frame.
  void Reset();

  template <typename T>
  T& Service() {
    for (auto& s : services_)
      if (s.type == std::type_index(typeid(T))) return static_cast<T&>(*s.service);
    auto owned = std::make_unique<T>(*this);
    T& ref = *owned;
    services_.push_back({std::type_index(typeid(T)), std::move(owned)});
    return ref;
  }
  template <typename T>
  T* FindService() const {
    for (auto& s : services_)
      if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.service.get());
    return nullptr;
  }

  // Called by nodes and components (lifecycle bookkeeping).
  void RefreshSubtree(Node& node);
  void RefreshComponent(Component& component);
  // The tree's order or its set of components changed: the next frame walks it again.
  void MarkTreeChanged() { liveStale_ = true; }
  // How often the frame's component list was walked again (what the benches watch).
  std::int64_t frameListBuilds() const { return frameListBuilds_; }
  Node* sceneRoot() const { return scene_.get(); }

 private:
  struct ServiceSlot {
    std::type_index type;
    std::unique_ptr<WorldService> service;
  };

  void CollectLive(Node& node, std::vector<Component*>& out) const;
  void CollectFrameComponents(Node& node, std::vector<Component*>& out) const;
  void ProcessDestroys();
  void DestroyNodeNow(Node& node);
  void DestroyComponentNow(Component& component);
  void DeactivateForDestroy(Component& component);
  void NotifyDeactivated(Component& component);
  void NotifyDestroyed(Object& object);
  void DestroyEverything();

  std::unique_ptr<Node> scene_;
  std::unique_ptr<Node> templates_;
  std::vector<ObjectId> pendingDestroy_;
  std::vector<ServiceSlot> services_;
  // The live components a frame calls, in tree order, as the last walk found them; walked
  // again only after a change to the tree or a component that went live. Entries that
  // stopped being live meanwhile are skipped by the frame's own checks.
  std::vector<Component*> frameComponents_;
  bool liveStale_ = true;
  std::int64_t frameListBuilds_ = 0;
  Event<> hooks_[kFramePhaseCount];
  World* previous_ = nullptr;

  double time_ = 0;
  double unscaledTime_ = 0;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float timeScale_ = 1;
  float maximumDeltaTime_ = 1.0f / 3.0f;
  std::int64_t frameCount_ = 0;
  FramePhase phase_ = FramePhase::Idle;
  bool paused_ = false;
  bool inFrame_ = false;
  bool quitRequested_ = false;
};

// Clocks of the current world (zero when there is none).
struct Time {
  static double time() { return World::Current() ? World::Current()->time() : 0.0; }
  static float deltaTime() { return World::Current() ? World::Current()->deltaTime() : 0.0f; }
  static double unscaledTime() { return World::Current() ? World::Current()->unscaledTime() : 0.0; }
  static float unscaledDeltaTime() { return World::Current() ? World::Current()->unscaledDeltaTime() : 0.0f; }
  static std::int64_t frameCount() { return World::Current() ? World::Current()->frameCount() : 0; }
  static float timeScale() { return World::Current() ? World::Current()->timeScale() : 1.0f; }
  static void SetTimeScale(float scale) {
    if (World::Current()) World::Current()->SetTimeScale(scale);
  }
};

}  // namespace engine
