#pragma once
// Identity of scene objects (nodes and components) and generation-checked weak handles.
// Every live object holds a slot in a main-thread registry; the slot's generation moves
// on when the object dies, so a handle to a dead object reads as null instead of dangling.
#include <cstdint>
#include <type_traits>

namespace engine {

struct ObjectId {
  std::uint32_t index = 0;  // 0: no object
  std::uint32_t generation = 0;
  constexpr bool operator==(const ObjectId&) const = default;
  constexpr explicit operator bool() const { return index != 0; }
};

class Object {
 public:
  Object();
  // A copy is a new object with an identity of its own.
  Object(const Object&);
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  ObjectId id() const { return id_; }
  // True once Destroy was asked for; the object lives on until the end of the frame but
  // takes no further lifecycle calls.
  bool IsDestroying() const { return destroying_; }

  // The live object of `id`, or null when it died (or never was).
  static Object* Find(ObjectId id);
  static std::size_t LiveCount();

 protected:
  friend class World;
  friend class Node;
  bool destroying_ = false;

 private:
  ObjectId id_;
};

// Deferred destruction of a node (with its subtree) or a component: OnDisable/OnDestroy and
// the memory release happen at the end of the current frame. Null or dead: no-op.
void Destroy(Object* object);

template <typename T>
class Weak {
 public:
  Weak() = default;
  Weak(std::nullptr_t) {}
  Weak(T* object) : id_(object ? object->id() : ObjectId{}) {}
  template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U>>>
  Weak(const Weak<U>& other) : Weak(other.Get()) {}

  T* Get() const {
    static_assert(std::is_base_of_v<Object, T>, "Weak<T> needs an engine::Object");
    Object* o = Object::Find(id_);
    return o ? static_cast<T*>(o) : nullptr;
  }
  bool IsAlive() const { return Object::Find(id_) != nullptr; }
  explicit operator bool() const { return IsAlive(); }
  T* operator->() const { return Get(); }
  ObjectId id() const { return id_; }
  void Reset() { id_ = {}; }

  friend bool operator==(const Weak& a, const Weak& b) { return a.id_ == b.id_; }
  friend bool operator==(const Weak& a, const T* b) { return a.Get() == b; }

 private:
  ObjectId id_;
};

// Runs `fn(object)` only when the handle is still alive.
template <typename T, typename Fn>
void IfAlive(const Weak<T>& handle, Fn&& fn) {
  if (T* o = handle.Get()) fn(*o);
}

}  // namespace engine
