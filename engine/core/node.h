#pragma once
// A scene node: name, place in the tree (ordered children, sibling index), activation,
// render layer, local transform and the components attached to it. Nodes belong to the
// current World; only the main loop touches them.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class World;

class Node final : public Object {
 public:
  // A new active node under `parent` (null: a root of the scene) in the current world.
  static Node* Create(std::string name, Node* parent = nullptr);
  // Copies the subtree of `source` (names, activation, layers, transforms and cloneable
  // components) under `parent` (null: a scene root); Awake/OnEnable then run as for any
  // node that becomes active.
  static Node* Instantiate(const Node& source, Node* parent = nullptr);

  ~Node() override;
  Node(const Node&) = delete;

  World* world() const { return world_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // --- hierarchy
  Node* parent() const;  // null for scene roots and templates' roots
  void SetParent(Node* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Node* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Node* ancestor) const;  // true for itself too
  // Child by "a/b/c" path of names (direct children at each step).
  Node* Find(std::string_view path) const;
  // First descendant with this name, depth first, inactive ones included.
  Node* FindDeep(std::string_view name) const;
  Node* root() const;

  // --- activation
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  // Kept when scenes change (managers that live for the run).
  bool persistent() const { return persistent_; }
  void SetPersistent(bool persistent) { persistent_ = persistent; }

  // --- transform (local values relative to the parent; world values composed on demand)
  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) { localPosition_ = p; }
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q) { localRotation_ = q.Normalized(); }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) {
    if (s == localScale_) return;
    localScale_ = s;
    MarkChanged();
  }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 deg) { localRotation_ = Quaternion::Euler(deg); }

  Vector3 position() const;
  void SetPosition(Vector3 world);
  Quaternion rotation() const;
  void SetRotation(Quaternion world);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  Vector3 lossyScale() const;
  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(Vector3 world) const { return rotation().Inverse() * world; }
  // Turns the node so its forward points at the target.
  void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::up());
  void LookAt(const Node& target, Vector3 worldUp = Vector3::up()) { LookAt(target.position(), worldUp); }
  void Rotate(Vector3 eulerDeg) { SetLocalRotation(localRotation_ * Quaternion::Euler(eulerDeg)); }
  void Translate(Vector3 local) { localPosition_ += localRotation_ * local; }

  // --- components
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <typename T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // On this node or below, depth first; inactive nodes only when asked.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_)
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  // On this node or its nearest ancestor.
  template <typename T>
  T* GetComponentInParent() const {
    for (const Node* n = this; n; n = n->parent())
      if (T* t = n->GetComponent<T>()) return t;
    return nullptr;
  }
  int componentCount() const { return static_cast<int>(components_.size()); }
  Component* GetComponentAt(int index) const;

  // --- change stamps, so drawers redo only what moved
  // The latest change at or below this node of what a drawer reads: activity, scale,
  // children and their order, components and their enabled state, or a component's own
  // report. Stamps come from one counter and never repeat, also across nodes.
  std::uint64_t revision() const { return revision_; }
  // Stamps this node and its ancestors.
  void MarkChanged();

 private:
  friend class World;
  friend class Component;
  Node(std::string name, World* world);

  void Attach(std::unique_ptr<Component> component);
  static std::unique_ptr<Node> CloneTree(const Node& source, Node* parent, CloneMap& map,
                                         std::vector<Component*>& clones);
  std::unique_ptr<Node> Detach();
  bool IsHiddenRoot() const { return hiddenRoot_; }
  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (const auto& child : children_) child->CollectInChildren(out, includeInactive);
  }

  std::string name_;
  World* world_ = nullptr;
  Node* parent_ = nullptr;  // also the world's hidden roots
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool hiddenRoot_ = false;
  bool persistent_ = false;
  int layer_ = 0;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
  std::uint64_t revision_ = 0;
};

template <typename T>
T* Component::GetComponent() const {
  return node_ ? node_->GetComponent<T>() : nullptr;
}

}  // namespace engine
