/*
 * Drives the frame loop, the component callbacks and deferred destruction. RefreshSubtree and
 * RefreshComponent call Awake, OnEnable and OnDisable at once when a node's state changes, and
 * mark the component list stale when one goes live. Frame rebuilds a stale list once, then runs
 * Start, Update and LateUpdate from it, checking each component's flags again before each call.
 * Destroy only flags objects and queues their ids; the end of the frame frees them, so raw
 * pointers in the list hold until then.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/node.h"

namespace engine {

namespace {

// Newest world; each one keeps the world it replaced in previous_, so nested worlds hand the role
// back in reverse order.
World* g_current = nullptr;

void CollectSubtree(Node& node, std::vector<Node*>& out) {
  out.push_back(&node);
  for (int i = 0; i < node.childCount(); ++i) CollectSubtree(*node.GetChild(i), out);
}

}  // namespace

World::World() : previous_(g_current) {
  scene_ = std::unique_ptr<Node>(new Node("<scene>", this));
  scene_->hiddenRoot_ = true;
  templates_ = std::unique_ptr<Node>(new Node("<templates>", this));
  templates_->hiddenRoot_ = true;
  templates_->activeSelf_ = false;
  g_current = this;
}

World::~World() {
  // Nodes go first because destroying them notifies the services. Services then go newest first:
  // one that requests another in its constructor is stored after it, so it is also destroyed
  // before it.
  DestroyEverything();
  for (auto& h : hooks_) h.Clear();
  while (!services_.empty()) services_.pop_back();
  scene_.reset();
  templates_.reset();
  if (g_current == this) g_current = previous_;
}

World* World::Current() { return g_current; }

// Zero, negative, infinite and NaN scales all become 0, which stops time_ while unscaledTime_ runs
// on.
void World::SetTimeScale(float scale) { timeScale_ = std::isfinite(scale) && scale > 0 ? scale : 0.0f; }

Subscription World::AddHook(FramePhase phase, std::function<void()> fn) {
  return hooks_[static_cast<int>(phase)].Add(std::move(fn));
}

std::vector<Node*> World::roots() const {
  std::vector<Node*> out;
  for (int i = 0; i < scene_->childCount(); ++i) out.push_back(scene_->GetChild(i));
  return out;
}

Node* World::FindRoot(std::string_view name) const {
  for (int i = 0; i < scene_->childCount(); ++i)
    if (scene_->GetChild(i)->name() == name) return scene_->GetChild(i);
  return nullptr;
}

void World::Frame(float deltaSeconds) {
  // A nested frame would rebuild the component list and free objects while the outer one is still
  // iterating over them.
  if (inFrame_) {
    Log::Error("World::Frame called from inside a frame; ignored");
    return;
  }
  inFrame_ = true;
  // A negative or NaN delta becomes 0, yet the frame still counts and runs every phase. The cap
  // applies before scaling: 5 seconds at scale 2 gives 1/3 unscaled and 2/3 scaled.
  const float dt = std::isfinite(deltaSeconds) && deltaSeconds > 0 ? std::min(deltaSeconds, maximumDeltaTime_) : 0.0f;
  ++frameCount_;
  unscaledDeltaTime_ = dt;
  deltaTime_ = dt * timeScale_;
  unscaledTime_ += dt;
  time_ += deltaTime_;

  auto runHooks = [this](FramePhase p) {
    phase_ = p;
    hooks_[static_cast<int>(p)].Invoke();
  };

  runHooks(FramePhase::Input);
  // Set by hand because the log pump runs ahead of the hooks and its listeners should already see
  // this phase.
  phase_ = FramePhase::Network;
  Log::Pump();
  runHooks(FramePhase::Network);

  phase_ = FramePhase::Update;
  const bool rebuilt = liveStale_;
  if (liveStale_) {
    // Cleared before any callback runs, so a change made during this frame marks the list for the
    // next one.
    liveStale_ = false;
    frameComponents_.clear();
    CollectFrameComponents(*scene_, frameComponents_);
    ++frameListBuilds_;
  }
  // Nothing changes the list during the frame (changes only mark it stale), and destruction
  // is deferred, so these pointers stay valid for the whole frame.
  const std::vector<Component*>& live = frameComponents_;
  // A separate pass, so each Start here comes before the first Update. An earlier Start may
  // disable or destroy a later component, hence the checks per call; one skipped here cannot
  // update until it has started.
  for (Component* c : live) {
    if (c->live_ && !c->destroying_ && !c->started_) {
      c->started_ = true;
      c->Start();
    }
  }
  for (Component* c : live)
    if (c->live_ && !c->destroying_ && c->started_ && !c->skipUpdate_) c->Update();

  runHooks(FramePhase::Routines);
  runHooks(FramePhase::Tweens);

  phase_ = FramePhase::LateUpdate;
  for (Component* c : live)
    if (c->live_ && !c->destroying_ && c->started_ && !c->skipLateUpdate_) c->LateUpdate();

  // After their first frame, components without an Update or LateUpdate of their own
  // (renderers, colliders, most of a model) leave the list until the tree changes again.
  if (rebuilt && !liveStale_) std::erase_if(frameComponents_, [](const Component* c) { return !c->NeedsFrame(); });

  runHooks(FramePhase::EndOfFrame);
  runHooks(FramePhase::Render);

  phase_ = FramePhase::Destroy;
  ProcessDestroys();
  phase_ = FramePhase::Idle;
  inFrame_ = false;
}

void World::CollectLive(Node& node, std::vector<Component*>& out) const {
  if (!node.activeSelf_) return;
  for (auto& c : node.components_)
    if (c->live_) out.push_back(c.get());
  for (auto& child : node.children_) CollectLive(*child, out);
}

void World::CollectFrameComponents(Node& node, std::vector<Component*>& out) const {
  if (!node.activeSelf_) return;
  for (auto& c : node.components_)
    if (c->NeedsFrame()) out.push_back(c.get());
  for (auto& child : node.children_) CollectFrameComponents(*child, out);
}

// Works from weak snapshots, since the callbacks may add, move or free nodes and components while
// this loop runs.
void World::RefreshSubtree(Node& root) {
  std::vector<Node*> raw;
  CollectSubtree(root, raw);
  std::vector<Weak<Node>> nodes(raw.begin(), raw.end());
  std::vector<Weak<Component>> comps;
  for (auto& wn : nodes) {
    Node* n = wn.Get();
    if (!n) continue;
    comps.clear();
    for (auto& c : n->components_) comps.emplace_back(c.get());
    for (auto& wc : comps)
      if (Component* c = wc.Get()) RefreshComponent(*c);
  }
}

void World::RefreshComponent(Component& c) {
  if (c.destroying_ || !c.node_) return;
  Node& n = *c.node_;
  if (!c.awoken_ && n.activeInHierarchy() && !n.destroying_) {
    // Set before the call, so a refresh triggered from inside Awake does not wake the component
    // twice. live_ is changed ahead of OnEnable and OnDisable for the same reason.
    c.awoken_ = true;
    c.Awake();
    if (c.destroying_) return;
  }
  // Callbacks may have changed things: decide on the state as it is now.
  const bool active = n.activeInHierarchy() && !n.destroying_;
  const bool want = active && c.enabled_ && c.awoken_;
  if (want != c.live_) n.MarkChanged();
  if (want && !c.live_) {
    c.live_ = true;
    liveStale_ = true;
    c.OnEnable();
  } else if (!want && c.live_) {
    c.live_ = false;
    c.OnDisable();
    // Disabling just the component does not notify the services; its node must have left the
    // active hierarchy.
    if (!n.activeInHierarchy()) NotifyDeactivated(c);
  }
}

void World::Destroy(Object* object) {
  if (!object || object->destroying_) return;
  if (auto* node = dynamic_cast<Node*>(object)) {
    if (node->hiddenRoot_) return;
    std::vector<Node*> nodes;
    CollectSubtree(*node, nodes);
    // The whole subtree is flagged now, so none of it gets another Update even though it is freed
    // later.
    for (Node* n : nodes) {
      n->destroying_ = true;
      for (auto& c : n->components_) c->destroying_ = true;
    }
  } else {
    object->destroying_ = true;
  }
  // Queued by id: an object freed earlier along with its parent is then simply not found.
  pendingDestroy_.push_back(object->id());
}

void World::ProcessDestroys() {
  // OnDestroy may destroy more; those go in the same frame (bounded against ping-pong).
  for (int round = 0; round < 16 && !pendingDestroy_.empty(); ++round) {
    std::vector<ObjectId> batch;
    // Swapped out because OnDestroy may queue more while the batch is walked. Ids left after the
    // sixteenth round wait for the next frame.
    batch.swap(pendingDestroy_);
    for (ObjectId id : batch) {
      Object* o = Object::Find(id);
      if (!o) continue;
      if (auto* node = dynamic_cast<Node*>(o))
        DestroyNodeNow(*node);
      else if (auto* comp = dynamic_cast<Component*>(o))
        DestroyComponentNow(*comp);
    }
  }
}

void World::DeactivateForDestroy(Component& c) {
  if (c.live_) {
    c.live_ = false;
    c.OnDisable();
  }
  // Sent even if the component was not live, so a service may hear of the same one twice.
  NotifyDeactivated(c);
}

void World::DestroyNodeNow(Node& node) {
  std::vector<Node*> nodes;
  CollectSubtree(node, nodes);
  // Flags again, because DestroyEverything comes here without Destroy and nodes may have been
  // added since. Each later pass covers the whole subtree before the next: all OnDisable, then all
  // OnDestroy, then the notifications, and only then is the node released.
  for (Node* n : nodes) {
    n->destroying_ = true;
    for (auto& c : n->components_) c->destroying_ = true;
  }
  for (Node* n : nodes)
    for (std::size_t i = 0; i < n->components_.size(); ++i) DeactivateForDestroy(*n->components_[i]);
  for (Node* n : nodes)
    for (std::size_t i = 0; i < n->components_.size(); ++i) {
      Component& c = *n->components_[i];
      if (c.awoken_) {
        c.awoken_ = false;
        c.OnDestroy();
      }
    }
  for (Node* n : nodes) {
    for (auto& c : n->components_) NotifyDestroyed(*c);
    NotifyDestroyed(*n);
  }
  std::unique_ptr<Node> owned = node.Detach();
}

void World::DestroyComponentNow(Component& c) {
  DeactivateForDestroy(c);
  if (c.awoken_) {
    c.awoken_ = false;
    c.OnDestroy();
  }
  NotifyDestroyed(c);
  // Read before the erase below, after which c must not be touched.
  Node* n = c.node_;
  if (!n) return;
  n->MarkChanged();
  auto& list = n->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
  if (it != list.end()) list.erase(it);
  liveStale_ = true;
}

void World::NotifyDeactivated(Component& c) {
  // Indexed because a service may create another one in its callback, and growing the vector would
  // invalidate iterators.
  for (std::size_t i = 0; i < services_.size(); ++i) services_[i].service->OnComponentDeactivated(c);
}

void World::NotifyDestroyed(Object& o) {
  for (std::size_t i = 0; i < services_.size(); ++i) services_[i].service->OnObjectDestroyed(o);
}

void World::SetApplicationPaused(bool paused) {
  paused_ = paused;
  std::vector<Component*> live;
  // Walks the tree afresh, as frameComponents_ leaves out components without per-frame work.
  CollectLive(*scene_, live);
  for (Component* c : live)
    if (c->live_ && !c->destroying_) c->OnApplicationPause(paused);
}

void World::DestroyEverything() {
  pendingDestroy_.clear();
  for (Node* holder : {scene_.get(), templates_.get()}) {
    if (!holder) continue;
    while (holder->childCount() > 0) DestroyNodeNow(*holder->GetChild(holder->childCount() - 1));
  }
  // Drops ids that OnDestroy callbacks queued during the loop above.
  pendingDestroy_.clear();
}

void World::Reset() {
  if (inFrame_) {
    Log::Error("World::Reset called from inside a frame; ignored");
    return;
  }
  DestroyEverything();
  for (auto& h : hooks_) h.Clear();
  while (!services_.empty()) services_.pop_back();
  // The maximum delta time is not reset and keeps its current setting.
  time_ = unscaledTime_ = 0;
  deltaTime_ = unscaledDeltaTime_ = 0;
  timeScale_ = 1;
  frameCount_ = 0;
  paused_ = false;
  quitRequested_ = false;
}

}  // namespace engine
