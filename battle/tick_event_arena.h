#pragma once
// Storage for the tick events of one read. Events are made by the ten thousand per
// round and live as long as the round: while an arena is open on a thread, the events
// made there are carved out of shared blocks instead of one allocation each, and a
// block is freed with the last event that points into it. Closing the arena lets go
// of its partly used block, so nothing of one read stays allocated for the next.
// Outside an arena every event is allocated on its own. Arenas nest (the innermost
// serves); each belongs to the thread that opened it and lives on its stack.
#include <memory>

namespace Skarnvald {

class TickEvent;

class TickEventArena {
 public:
  TickEventArena();
  ~TickEventArena();
  TickEventArena(const TickEventArena&) = delete;
  TickEventArena& operator=(const TickEventArena&) = delete;

  // A default event from the innermost arena open on this thread, or on its own.
  static std::shared_ptr<TickEvent> New();

 private:
  class Block;

  std::shared_ptr<Block> block_;
  TickEventArena* outer_;
};

}  // namespace Skarnvald
