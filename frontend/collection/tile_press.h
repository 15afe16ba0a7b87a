#pragma once
// The press of a front-end tile: the tile shrinks a little and comes back, then its action
// runs. Shared by the collection hub's tiles.
#include <functional>

#include "engine/core/object.h"

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace Skarnvald {

struct TilePress {
  static constexpr float PRESS_SCALE = 0.9f;
  static void Wire(const engine::Weak<engine::Button>& button, const engine::Weak<engine::Node>& tile,
                   std::function<void()> action);
};

}  // namespace Skarnvald
