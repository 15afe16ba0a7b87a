#pragma once
// A callback that may be bound to an owning scene object. A handler bound to an owner
// that has died since is not callable; a free handler (no owner) always is. Copies share
// nothing but the target.
#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/object.h"

namespace Skarnvald {

template <typename... Args>
class Handler {
 public:
  Handler() = default;
  Handler(std::nullptr_t) {}
  template <typename F>
  requires(std::is_invocable_v<F&, Args...> && !std::same_as<std::decay_t<F>, Handler>) Handler(F fn)
      : fn_(std::move(fn)) {}
  template <typename F>
  requires std::is_invocable_v<F&, Args...> Handler(const engine::Object* owner, F fn)
      : fn_(std::move(fn)), owner_(owner ? owner->id() : engine::ObjectId{}), bound_(true) {}

  // Set at all (owner alive or not).
  explicit operator bool() const { return static_cast<bool>(fn_); }
  // False when bound to an owner that no longer exists.
  bool OwnerAlive() const { return !bound_ || engine::Object::Find(owner_) != nullptr; }
  bool Callable() const { return fn_ && OwnerAlive(); }

  // Calls the target when callable; a copy runs, so the handler may replace itself.
  template <typename... CallArgs>
  void operator()(CallArgs&&... args) const {
    if (!Callable()) return;
    auto fn = fn_;
    fn(std::forward<CallArgs>(args)...);
  }

 private:
  std::function<void(Args...)> fn_;
  engine::ObjectId owner_;
  bool bound_ = false;
};

// Binds `fn` to `owner`: it is not called once `owner` is destroyed.
template <typename... Args, typename F>
Handler<Args...> Bind(const engine::Object* owner, F fn) {
  return Handler<Args...>(owner, std::move(fn));
}

}  // namespace Skarnvald
