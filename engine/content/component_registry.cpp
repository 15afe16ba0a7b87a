/*
 * Keeps component types by name in a list searched from the front: registration goes through Slot,
 * which finds or adds an entry, and look-ups through Find, which returns null for an unknown name.
 */
#include "engine/content/component_registry.h"

#include <algorithm>

namespace engine {

ComponentRegistry& ComponentRegistry::Instance() {
  static ComponentRegistry registry;
  return registry;
}

const ComponentTypeInfo* ComponentRegistry::Find(std::string_view name) const {
  for (const auto& t : types_)
    if (t->name == name) return t.get();
  return nullptr;
}

void ComponentRegistry::Unregister(std::string_view name) {
  types_.erase(std::remove_if(types_.begin(), types_.end(), [&](const auto& t) { return t->name == name; }),
               types_.end());
}

ComponentTypeInfo& ComponentRegistry::Slot(const std::string& name) {
  for (auto& t : types_)
    if (t->name == name) return *t;
  // Each entry has its own allocation, so a builder's pointer to it survives growth of the list.
  types_.push_back(std::make_unique<ComponentTypeInfo>());
  types_.back()->name = name;
  return *types_.back();
}

}  // namespace engine
