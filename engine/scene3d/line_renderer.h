#pragma once
// A polyline drawn as a flat ribbon facing the camera, `startWidth` wide at its first point
// and `endWidth` at its last (times `widthMultiplier`). Positions are in world space unless
// `useWorldSpace` is false (then in the node's local space). The texture runs along the
// line once per unit of the material's "_MainTex" scale, so a laser's texture can be tiled
// with its length.
#include <vector>

#include "engine/core/math.h"
#include "engine/scene3d/renderer.h"

namespace engine {

class LineRenderer : public Cloneable<LineRenderer, Renderer> {
 public:
  RendererKind kind() const override { return RendererKind::Line; }
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  float widthMultiplier = 1;
  bool useWorldSpace = true;
  Color startColor = Color::white();
  Color endColor = Color::white();

  int positionCount() const { return static_cast<int>(positions_.size()); }
  // Grows with the origin or drops points from the end.
  void SetPositionCount(int count);
  void SetPosition(int index, Vector3 position);
  Vector3 GetPosition(int index) const;
  void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }
  const std::vector<Vector3>& positions() const { return positions_; }
  // A point in world space.
  Vector3 WorldPosition(int index) const;
  // Sum of the segment lengths in world space.
  float length() const;

 private:
  std::vector<Vector3> positions_;
};

}  // namespace engine
