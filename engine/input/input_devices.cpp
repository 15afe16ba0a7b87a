/*
 * Passes each control change to the registered action maps in registration order and adds up how
 * many actions took it.
 */
#include "engine/input/input_devices.h"

#include <algorithm>

#include "engine/input/input_action_map.h"

namespace engine {

InputDevices* InputDevices::Current() {
  World* w = World::Current();
  return w ? &w->Service<InputDevices>() : nullptr;
}

void InputDevices::Register(InputActionMap* map) {
  // Null and repeated maps are ignored, so a map gets each change once and a single Unregister
  // removes it.
  if (map && std::find(maps_.begin(), maps_.end(), map) == maps_.end()) maps_.push_back(map);
}

void InputDevices::Unregister(InputActionMap* map) { std::erase(maps_, map); }

int InputDevices::FeedButton(const std::string& path, bool pressed) {
  int n = 0;
  // A copy: an action's handler may register or drop maps.
  for (InputActionMap* m : std::vector<InputActionMap*>(maps_)) n += m->FeedButton(path, pressed);
  return n;
}

int InputDevices::FeedValue(const std::string& path, Vector2 value) {
  int n = 0;
  for (InputActionMap* m : std::vector<InputActionMap*>(maps_)) n += m->FeedValue(path, value);
  return n;
}

}  // namespace engine
