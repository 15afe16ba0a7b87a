#pragma once
// Keeps a hover box inside the screen horizontally.
#include "engine/core/math.h"

namespace engine {
class Node;
class RectTransform;
}  // namespace engine

namespace Skarnvald {

class HoverboxHelper {
 public:
  // The box's local position shifted so that x + W stays within the screen width and
  // x - W stays at or above 0 (W: the width of `rect`); y and z unchanged.
  static engine::Vector3 CheckHoverboxVisibility(const engine::Node& hoverbox, const engine::RectTransform& rect);
  static engine::Vector3 CheckHoverboxVisibility(engine::Vector3 local, float width, float screenWidth);
};

}  // namespace Skarnvald
