#pragma once
// Behaviour attached to a node. Lifecycle, driven by the world:
//   Awake      once, when the node is first active in hierarchy (even if not enabled)
//   OnEnable   each time it becomes enabled and its node active in hierarchy
//   Start      once, at the beginning of the first frame it is enabled, before its first Update
//   Update / LateUpdate   every frame while enabled
//   OnDisable  each time it stops being enabled or active (also before destruction)
//   OnDestroy  at destruction, when Awake ran
// Routines of a component stop when its node leaves the active hierarchy or it is destroyed
// (turning only the component off keeps them, as a disabled behaviour keeps its routines).
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/object.h"

namespace engine {

class Node;
class Routine;
class RoutineRef;

// Template objects to their clones, for components that hold references into the cloned
// subtree (OnCloned). References to anything outside the subtree stay as they were.
class CloneMap {
 public:
  void Add(const Object& source, Object& clone) { map_[Key(source.id())] = &clone; }
  Object* Find(ObjectId source) const {
    auto it = map_.find(Key(source));
    return it == map_.end() ? nullptr : it->second;
  }
  template <typename T>
  Weak<T> Remap(const Weak<T>& source) const {
    Object* o = Find(source.id());
    return o ? Weak<T>(static_cast<T*>(o)) : source;
  }
  template <typename T>
  T* Remap(T* source) const {
    if (!source) return nullptr;
    Object* o = Find(source->id());
    return o ? static_cast<T*>(o) : source;
  }

 private:
  static std::uint64_t Key(ObjectId id) { return (std::uint64_t(id.index) << 32) | id.generation; }
  std::unordered_map<std::uint64_t, Object*> map_;
};

class Component : public Object {
 public:
  Component() = default;
  // A copy gets a fresh lifecycle and no node; only the enabled flag is kept.
  Component(const Component& other);
  ~Component() override;

  Node* node() const { return node_; }
  const std::string& name() const;
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return live_; }
  bool started() const { return started_; }

  template <typename T>
  T* GetComponent() const;

  // Components that can be part of a template return a copy of themselves (see Cloneable).
  virtual std::unique_ptr<Component> Clone() const { return nullptr; }
  // Called on each clone after the whole subtree was copied, before its Awake.
  virtual void OnCloned(const CloneMap&) {}

  // Runs the routine at once up to its first wait. A routine cannot start while the
  // component is not active and enabled (logged; returns a null reference).
  RoutineRef StartRoutine(Routine routine);
  void StopRoutine(const RoutineRef& routine);
  void StopAllRoutines();

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // Not overridden: the world stops calling them. An override never calls these.
  virtual void Update() { skipUpdate_ = true; }
  virtual void LateUpdate() { skipLateUpdate_ = true; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  // What the component shows changed: its node's drawers redo it (Node::MarkChanged).
  void MarkNodeChanged();

 private:
  friend class Node;
  friend class World;
  Node* node_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;  // OnEnable ran without a matching OnDisable
  bool started_ = false;
  bool skipUpdate_ = false;
  bool skipLateUpdate_ = false;

  // Live, and a frame still has something to call on it.
  bool NeedsFrame() const { return live_ && !destroying_ && (!started_ || !skipUpdate_ || !skipLateUpdate_); }
};

// Clone through the copy constructor: class Foo : public Cloneable<Foo> { ... };
template <typename Derived, typename Base = Component>
class Cloneable : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace engine
