/*
 * Keeps the scene tree: a node owns its children and components, and a plain pointer leads back to
 * the parent. The world's hidden root holds the scene roots; parent() conceals it, while walks
 * over parent_ reach it. Structural edits link first, then stamp the ancestors, and have the world
 * refresh the subtree where activity can change. World transforms are not stored but composed from
 * local values up the parent chain at each request.
 */
#include "engine/core/node.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

namespace {

// A collapsed axis yields 0 instead of a division by zero.
float SafeInverse(float v) { return std::fabs(v) < 1e-12f ? 0.0f : 1.0f / v; }

// Main loop only, like the nodes themselves.
std::uint64_t g_lastRevision = 0;

}  // namespace

Node::Node(std::string name, World* world) : name_(std::move(name)), world_(world), revision_(++g_lastRevision) {}

// One stamp goes to the whole chain, so comparing a root's revision is enough to notice a stamped
// change anywhere below it.
void Node::MarkChanged() {
  const std::uint64_t stamp = ++g_lastRevision;
  for (Node* n = this; n; n = n->parent_) n->revision_ = stamp;
}

Node::~Node() {
  // Children and components go first so their weak handles die with the parent's.
  components_.clear();
  children_.clear();
}

Node* Node::Create(std::string name, Node* parent) {
  World* world = parent ? parent->world_ : World::Current();
  if (!world) {
    Log::Error("Node::Create without a world: " + name);
    return nullptr;
  }
  Node* host = parent ? parent : world->sceneRoot();
  auto node = std::unique_ptr<Node>(new Node(std::move(name), world));
  node->parent_ = host;
  Node* raw = node.get();
  host->children_.push_back(std::move(node));
  raw->MarkChanged();
  world->MarkTreeChanged();
  return raw;
}

// Copies depth first into a tree that its final parent does not list yet. Objects being destroyed
// are skipped, and persistent_ is not carried over. clones gathers the new components for
// OnCloned.
std::unique_ptr<Node> Node::CloneTree(const Node& source, Node* parent, CloneMap& map,
                                      std::vector<Component*>& clones) {
  auto copy = std::unique_ptr<Node>(new Node(source.name_, source.world_));
  copy->parent_ = parent;
  copy->activeSelf_ = source.activeSelf_;
  copy->layer_ = source.layer_;
  copy->localPosition_ = source.localPosition_;
  copy->localRotation_ = source.localRotation_;
  copy->localScale_ = source.localScale_;
  map.Add(source, *copy);
  for (const auto& c : source.components_) {
    if (c->IsDestroying()) continue;
    std::unique_ptr<Component> cc = c->Clone();
    if (!cc) {
      const Component& original = *c;
      Log::Warning(std::string("Instantiate: component ") + typeid(original).name() + " on \"" + source.name_ +
                   "\" cannot be cloned; left out");
      continue;
    }
    cc->node_ = copy.get();
    map.Add(*c, *cc);
    clones.push_back(cc.get());
    copy->components_.push_back(std::move(cc));
  }
  for (const auto& child : source.children_) {
    if (child->IsDestroying()) continue;
    copy->children_.push_back(CloneTree(*child, copy.get(), map, clones));
  }
  return copy;
}

// OnCloned waits until the whole subtree exists, so a component can look up copies made after its
// own. The copy is attached later still, so parent may lie inside source without the copy copying
// itself.
Node* Node::Instantiate(const Node& source, Node* parent) {
  World* world = parent ? parent->world_ : source.world_;
  if (!world) return nullptr;
  Node* host = parent ? parent : world->sceneRoot();
  CloneMap map;
  std::vector<Component*> clones;
  std::unique_ptr<Node> copy = CloneTree(source, host, map, clones);
  for (Component* c : clones) c->OnCloned(map);
  Node* raw = copy.get();
  host->children_.push_back(std::move(copy));
  raw->MarkChanged();
  world->MarkTreeChanged();
  world->RefreshSubtree(*raw);
  return raw;
}

Node* Node::parent() const { return parent_ && !parent_->hiddenRoot_ ? parent_ : nullptr; }

Node* Node::root() const {
  const Node* n = this;
  while (n->parent()) n = n->parent();
  return const_cast<Node*>(n);
}

// Hands ownership to the caller; dropping the result deletes this node. The old parent is stamped
// while still linked, and the pointer is moved out before erase, which would otherwise destroy the
// node.
std::unique_ptr<Node> Node::Detach() {
  if (!parent_) return nullptr;
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& p) { return p.get() == this; });
  if (it == siblings.end()) return nullptr;
  parent_->MarkChanged();
  std::unique_ptr<Node> self = std::move(*it);
  siblings.erase(it);
  parent_ = nullptr;
  if (world_) world_->MarkTreeChanged();
  return self;
}

bool Node::IsChildOf(const Node* ancestor) const {
  for (const Node* n = this; n; n = n->parent_)
    if (n == ancestor) return true;
  return false;
}

void Node::SetParent(Node* newParent, bool worldPositionStays) {
  if (hiddenRoot_ || destroying_) return;
  Node* host = newParent ? newParent : world_->sceneRoot();
  if (host == parent_) return;
  // Parents own their children, so hanging a node below itself would make a cycle cut off from the
  // tree.
  if (host->IsChildOf(this)) {
    Log::Error("Node::SetParent: \"" + name_ + "\" cannot become a child of its own subtree");
    return;
  }
  if (host->destroying_) {
    Log::Warning("Node::SetParent: \"" + host->name_ + "\" is being destroyed");
    return;
  }
  // World values are read before Detach, because they are composed through the old parent.
  const Vector3 worldPos = position();
  const Quaternion worldRot = rotation();
  const Vector3 worldScale = lossyScale();
  std::unique_ptr<Node> self = Detach();
  parent_ = host;
  host->children_.push_back(std::move(self));
  world_->MarkTreeChanged();
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    // lossyScale is a product per axis, so the local value is a quotient: world scale 2 under a
    // parent of 4 gives 0.5. An axis the parent scales to 0 gets 0 and loses its size.
    const Vector3 ps = parent() ? parent()->lossyScale() : Vector3::one();
    localScale_ = {worldScale.x * SafeInverse(ps.x), worldScale.y * SafeInverse(ps.y),
                   worldScale.z * SafeInverse(ps.z)};
  }
  // Stamps the new ancestors; Detach did the old ones.
  MarkChanged();
  world_->RefreshSubtree(*this);
}

Node* Node::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)].get();
}

int Node::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  for (std::size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this) return static_cast<int>(i);
  return 0;
}

// index is the final position, clamped into the list. Moving A in A B C D to 2 leaves B C D, and
// inserting at 2 gives B C A D.
void Node::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  const int from = GetSiblingIndex();
  const int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
  if (from == to) return;
  std::unique_ptr<Node> self = std::move(siblings[static_cast<std::size_t>(from)]);
  siblings.erase(siblings.begin() + from);
  siblings.insert(siblings.begin() + to, std::move(self));
  MarkChanged();
  world_->MarkTreeChanged();
}

void Node::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()) - 1);
}

// Follows the first child matching each name and does not back up: with two children named a, a b
// under the second is not found by a/b. An empty path gives null.
Node* Node::Find(std::string_view path) const {
  const Node* n = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Node* next = nullptr;
    for (const auto& c : n->children_)
      if (c->name_ == part) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    n = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return n == this ? nullptr : const_cast<Node*>(n);
}

Node* Node::FindDeep(std::string_view name) const {
  for (const auto& c : children_) {
    if (c->name_ == name) return c.get();
    if (Node* found = c->FindDeep(name)) return found;
  }
  return nullptr;
}

// The walk includes the hidden root, so an inactive one makes everything under it inactive.
bool Node::activeInHierarchy() const {
  for (const Node* n = this; n; n = n->parent_)
    if (!n->activeSelf_) return false;
  return true;
}

void Node::SetActive(bool active) {
  if (hiddenRoot_ || activeSelf_ == active) return;
  activeSelf_ = active;
  MarkChanged();
  if (!destroying_) world_->RefreshSubtree(*this);
}

Component* Node::GetComponentAt(int index) const {
  if (index < 0 || index >= componentCount()) return nullptr;
  return components_[static_cast<std::size_t>(index)].get();
}

void Node::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.node_ = this;
  components_.push_back(std::move(component));
  MarkChanged();
  world_->MarkTreeChanged();
  // A component added to a dying node is marked too, before the refresh so that the world sees the
  // flag.
  if (destroying_) c.destroying_ = true;
  world_->RefreshComponent(c);
}

// --- transform

Vector3 Node::TransformPoint(Vector3 local) const {
  // Scale, rotation, position, then on to the parent. With scale 2, a 90 degree turn about y and
  // position (0, 0, 5), the point (1, 0, 0) becomes (2, 0, 0), then (0, 0, -2), then (0, 0, 3).
  const Vector3 inParent = localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
  const Node* p = parent();
  return p ? p->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint from the outermost ancestor inwards, each node's steps in reverse. An axis
// scaled to 0 comes back as 0, since its coordinate is lost.
Vector3 Node::InverseTransformPoint(Vector3 world) const {
  const Node* p = parent();
  const Vector3 inParent = p ? p->InverseTransformPoint(world) : world;
  const Vector3 unrotated = localRotation_.Inverse() * (inParent - localPosition_);
  return {unrotated.x * SafeInverse(localScale_.x), unrotated.y * SafeInverse(localScale_.y),
          unrotated.z * SafeInverse(localScale_.z)};
}

Vector3 Node::position() const {
  const Node* p = parent();
  return p ? p->TransformPoint(localPosition_) : localPosition_;
}

// Depends on the ancestors alone, not on this node's rotation or scale. No stamp is made, so
// revision() does not report a move.
void Node::SetPosition(Vector3 world) {
  const Node* p = parent();
  localPosition_ = p ? p->InverseTransformPoint(world) : world;
}

Quaternion Node::rotation() const {
  const Node* p = parent();
  return p ? (p->rotation() * localRotation_).Normalized() : localRotation_;
}

// The inverse goes on the left because rotation() puts the parent there: parent yaw 30 and world
// yaw 90 leave local yaw 60.
void Node::SetRotation(Quaternion world) {
  const Node* p = parent();
  localRotation_ = (p ? p->rotation().Inverse() * world : world).Normalized();
}

// Multiplies axis by axis and ignores rotation, so for a turned child of an unevenly scaled parent
// it is an approximation.
Vector3 Node::lossyScale() const {
  const Node* p = parent();
  return p ? Vector3::Scale(p->lossyScale(), localScale_) : localScale_;
}

void Node::LookAt(Vector3 worldTarget, Vector3 worldUp) {
  const Vector3 dir = worldTarget - position();
  // Closer than 1e-6 units there is no usable direction, so the rotation stays as it was.
  if (dir.sqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(dir, worldUp));
}

}  // namespace engine
