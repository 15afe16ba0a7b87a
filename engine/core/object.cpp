/*
 * Hands each object an id made of a slot index and a generation, and turns ids back into pointers.
 * Construction takes a slot from the free list or grows the table, and destruction clears the
 * slot, raises its generation and puts it on the list. Find compares generations, so an id held
 * past its object's death no longer matches, even after the slot is reused.
 */
#include "engine/core/object.h"

#include <vector>

#include "engine/core/world.h"

namespace engine {

namespace {

struct Slot {
  Object* object = nullptr;
  // Starts at 1, so a default ObjectId with generation 0 matches no fresh slot.
  std::uint32_t generation = 1;
};

struct Registry {
  std::vector<Slot> slots{Slot{}};  // index 0 stays empty
  std::vector<std::uint32_t> free;
  std::size_t live = 0;
};

Registry& Reg() {
  static Registry r;
  return r;
}

ObjectId Register(Object* o) {
  Registry& r = Reg();
  std::uint32_t index;
  // The last freed slot is reused first. Its generation was already raised when the old object
  // died, so nothing needs changing here.
  if (!r.free.empty()) {
    index = r.free.back();
    r.free.pop_back();
  } else {
    index = static_cast<std::uint32_t>(r.slots.size());
    r.slots.push_back(Slot{});
  }
  r.slots[index].object = o;
  ++r.live;
  return {index, r.slots[index].generation};
}

}  // namespace

Object::Object() : id_(Register(this)) {}

// Nothing is taken from the source: the copy gets its own slot, and destroying_ starts false even
// when the source is being destroyed.
Object::Object(const Object&) : id_(Register(this)) {}

Object::~Object() {
  Registry& r = Reg();
  Slot& s = r.slots[id_.index];
  s.object = nullptr;
  ++s.generation;
  r.free.push_back(id_.index);
  --r.live;
}

Object* Object::Find(ObjectId id) {
  if (id.index == 0) return nullptr;
  const Registry& r = Reg();
  if (id.index >= r.slots.size()) return nullptr;
  const Slot& s = r.slots[id.index];
  return s.generation == id.generation ? s.object : nullptr;
}

std::size_t Object::LiveCount() { return Reg().live; }

void Destroy(Object* object) {
  // A second request for the same object stops here, so the world is asked only once.
  if (!object || object->IsDestroying()) return;
  // With no current world the call does nothing.
  if (World* w = World::Current()) w->Destroy(object);
}

}  // namespace engine
