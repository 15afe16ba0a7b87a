#pragma once
// Process-wide manager component: the first instance to wake registers itself as
// Instance() and is kept for the run (its node is marked persistent); a later copy removes
// itself at once (its node, or only itself when RemoveNodeWhenDuplicate() says so) and gets
// no further calls. The registration is a weak handle, so a new World (tests) starts
// with no instance.
//
//   class AudioManager : public engine::Singleton<AudioManager> {
//     void OnInstanceAwake() override { ... }
//   };
#include <string>

#include "engine/core/node.h"
#include "engine/core/object.h"

namespace engine {

template <typename T, typename Base = Component>
class Singleton : public Base {
 public:
  static T* Instance() { return instance_.Get(); }
  static bool HasInstance() { return instance_.IsAlive(); }
  // The instance, or a new node `nodeName` with a T on it when there is none.
  static T* GetOrCreate(const std::string& nodeName) {
    if (T* t = Instance()) return t;
    Node* node = Node::Create(nodeName);
    if (!node) return nullptr;
    node->AddComponent<T>();
    return Instance();
  }
  bool isDuplicate() const { return duplicate_; }

 protected:
  // Runs once on the winning instance, in place of Awake.
  virtual void OnInstanceAwake() {}
  // Whether a duplicate takes its whole node with it (the usual case: managers sit on
  // nodes of their own) or only removes this component.
  virtual bool RemoveNodeWhenDuplicate() const { return true; }

  void Awake() final {
    T* self = static_cast<T*>(this);
    if (T* existing = instance_.Get(); existing && existing != self) {
      duplicate_ = true;
      if (RemoveNodeWhenDuplicate())
        engine::Destroy(this->node());
      else
        engine::Destroy(this);
      return;
    }
    instance_ = Weak<T>(self);
    this->node()->SetPersistent(true);
    OnInstanceAwake();
  }

 private:
  static inline Weak<T> instance_;
  bool duplicate_ = false;
};

}  // namespace engine
