#pragma once
// Multicast event. Add gives back a Subscription, a move-only handle (a copy is empty) that removes its
// handler when it is destroyed or reset, so a holder's destruction unsubscribes it and
// nothing keeps handle bookkeeping by hand. Handlers may add or remove handlers (themselves
// included, or clear the whole list) while the event fires. A subscription that outlives its
// event is a no-op.
//
//   engine::Subscription onBuy_ = engine.OnState_Buy.Add([this] { ... });
//   onBuy_.Reset();                 // or let the holder die
//
// Main thread only, like everything it calls.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using EventHandle = std::uint64_t;

namespace detail {
struct EventCoreBase {
  virtual ~EventCoreBase() = default;
  virtual void Remove(EventHandle handle) = 0;
};
}  // namespace detail

class [[nodiscard]] Subscription {
 public:
  Subscription() = default;
  Subscription(std::weak_ptr<detail::EventCoreBase> core, EventHandle id) : core_(std::move(core)), id_(id) {}
  Subscription(Subscription&& other) noexcept : core_(std::move(other.core_)), id_(std::exchange(other.id_, 0)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      core_ = std::move(other.core_);
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  // Ownership never doubles: a copy (a component cloned from a template) starts empty,
  // as its events start without the original's handlers.
  Subscription(const Subscription&) {}
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  // Removes the handler now (no-op when already removed or the event is gone).
  void Reset() {
    if (id_ == 0) return;
    if (auto core = core_.lock()) core->Remove(id_);
    core_.reset();
    id_ = 0;
  }
  // Keeps the handler for as long as the event lives: for handlers that belong to the
  // event's own owner and die with it.
  void Detach() {
    core_.reset();
    id_ = 0;
  }
  bool active() const { return id_ != 0 && !core_.expired(); }
  explicit operator bool() const { return active(); }

 private:
  std::weak_ptr<detail::EventCoreBase> core_;
  EventHandle id_ = 0;
};

// Subscriptions held together (a component's handlers) and dropped together.
//   subs_ += engine.OnState_Buy.Add(...);  ...  subs_.Clear();
class Subscriptions {
 public:
  Subscriptions& operator+=(Subscription s) {
    if (s) list_.push_back(std::move(s));
    return *this;
  }
  void Clear() { list_.clear(); }
  std::size_t size() const { return list_.size(); }
  bool empty() const { return list_.empty(); }

 private:
  std::vector<Subscription> list_;
};

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() : core_(std::make_shared<Core>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // An empty handler subscribes nothing (the subscription is inactive).
  Subscription Add(Handler handler) {
    if (!handler) return {};
    auto slot = std::make_shared<Slot>(Slot{++core_->next, std::move(handler), true});
    core_->slots.push_back(slot);
    return Subscription(core_, slot->id);
  }

  void Clear() {
    for (auto& s : core_->slots) s->alive = false;
    core_->slots.clear();
  }

  bool HasSubscribers() const { return !core_->slots.empty(); }
  std::size_t Count() const { return core_->slots.size(); }

  // Handlers added while firing are not called in this round; handlers removed while
  // firing are not called any more.
  void Invoke(Args... args) const {
    if (core_->slots.empty()) return;
    auto snapshot = core_->slots;
    for (auto& s : snapshot) {
      if (s->alive) s->fn(args...);
    }
  }
  void operator()(Args... args) const { Invoke(args...); }

 private:
  struct Slot {
    EventHandle id;
    Handler fn;
    bool alive;
  };
  struct Core final : detail::EventCoreBase {
    std::vector<std::shared_ptr<Slot>> slots;
    EventHandle next = 0;
    void Remove(EventHandle handle) override {
      for (auto it = slots.begin(); it != slots.end(); ++it) {
        if ((*it)->id == handle) {
          (*it)->alive = false;
          slots.erase(it);
          return;
        }
      }
    }
  };
  std::shared_ptr<Core> core_;
};

}  // namespace engine
