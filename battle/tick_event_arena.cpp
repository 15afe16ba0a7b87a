#include "battle/tick_event_arena.h"

#include <cstddef>
#include <memory>
#include <new>

#include "battle/tick_event.h"

namespace Skarnvald {

namespace {
thread_local TickEventArena* current = nullptr;
}  // namespace

// A slot is constructed only when it is handed out, so a block is not written twice;
// default-initialised, so only the members' own initialisers write it.
class TickEventArena::Block {
 public:
  static constexpr std::size_t kSize = 256;

  Block() {}  // leaves the slots raw
  Block(const Block&) = delete;
  Block& operator=(const Block&) = delete;
  ~Block() {
    for (std::size_t i = 0; i < used_; ++i) std::destroy_at(Slot(i));
  }

  bool Full() const { return used_ == kSize; }
  TickEvent* Next() {
    TickEvent* evt = ::new (static_cast<void*>(storage_ + used_ * sizeof(TickEvent))) TickEvent;
    ++used_;
    return evt;
  }

 private:
  TickEvent* Slot(std::size_t i) {
    return std::launder(reinterpret_cast<TickEvent*>(storage_ + i * sizeof(TickEvent)));
  }

  alignas(TickEvent) unsigned char storage_[kSize * sizeof(TickEvent)];
  std::size_t used_ = 0;
};

TickEventArena::TickEventArena() : outer_(current) { current = this; }

TickEventArena::~TickEventArena() { current = outer_; }

std::shared_ptr<TickEvent> TickEventArena::New() {
  TickEventArena* arena = current;
  if (!arena) return std::make_shared<TickEvent>();
  std::shared_ptr<Block>& block = arena->block_;
  if (!block || block->Full()) block = std::make_shared<Block>();
  TickEvent* evt = block->Next();
  return std::shared_ptr<TickEvent>(block, evt);
}

}  // namespace Skarnvald
