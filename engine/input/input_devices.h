#pragma once
// Where device input enters the world's action maps: the owner of a map registers it
// while it is alive, and the backend (the desktop window's event pump, or a test) feeds
// controls by path ("<Keyboard>/escape", "<Mouse>/position") to every registered map.
// A world service, so a new world starts with none. Main loop only.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"

namespace engine {

class InputActionMap;

class InputDevices : public WorldService {
 public:
  explicit InputDevices(World&) {}
  // The current world's; null without a world.
  static InputDevices* Current();

  void Register(InputActionMap* map);
  void Unregister(InputActionMap* map);
  const std::vector<InputActionMap*>& maps() const { return maps_; }

  // How many actions took the change, over all maps.
  int FeedButton(const std::string& path, bool pressed);
  int FeedValue(const std::string& path, Vector2 value);

 private:
  std::vector<InputActionMap*> maps_;
};

}  // namespace engine
