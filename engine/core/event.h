#pragma once
// Multicast event: handlers are added and removed by handle and may add or remove
// handlers (themselves included, or clear the whole list) while the event fires.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using EventHandle = std::uint64_t;

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  EventHandle Add(Handler handler) {
    if (!handler) return 0;
    auto slot = std::make_shared<Slot>(Slot{++next_, std::move(handler), true});
    slots_.push_back(slot);
    return slot->id;
  }

  // Removing an unknown or already removed handle is a no-op.
  void Remove(EventHandle handle) {
    for (auto it = slots_.begin(); it != slots_.end(); ++it) {
      if ((*it)->id == handle) {
        (*it)->alive = false;
        slots_.erase(it);
        return;
      }
    }
  }

  void Clear() {
    for (auto& s : slots_) s->alive = false;
    slots_.clear();
  }

  bool HasSubscribers() const { return !slots_.empty(); }
  std::size_t Count() const { return slots_.size(); }

  // Handlers added while firing are not called in this round; handlers removed while
  // firing are not called any more.
  void Invoke(Args... args) const {
    if (slots_.empty()) return;
    auto snapshot = slots_;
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
  std::vector<std::shared_ptr<Slot>> slots_;
  EventHandle next_ = 0;
};

}  // namespace engine
