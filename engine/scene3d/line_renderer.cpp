/*
 * Keeps a line's points in one array and measures them in world space: length() sums over
 * WorldPosition, which reads through GetPosition, so the node's transform counts when
 * useWorldSpace is false.
 */
#include "engine/scene3d/line_renderer.h"

#include <algorithm>

#include "engine/core/node.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) { positions_.resize(static_cast<std::size_t>(std::max(0, count))); }

void LineRenderer::SetPosition(int index, Vector3 position) {
  if (index < 0 || index >= positionCount()) return;  // out of range: ignored
  positions_[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return {};
  return positions_[static_cast<std::size_t>(index)];
}

Vector3 LineRenderer::WorldPosition(int index) const {
  const Vector3 p = GetPosition(index);
  return useWorldSpace || !node() ? p : node()->TransformPoint(p);
}

float LineRenderer::length() const {
  float total = 0;
  // With zero or one point the loop never runs and the length is 0.
  for (int i = 1; i < positionCount(); ++i) total += Vector3::Distance(WorldPosition(i - 1), WorldPosition(i));
  return total;
}

}  // namespace engine
