#pragma once
// What the scene's lighting and background are made of, one per world: the skybox material
// (cameras that clear to the skybox draw it; none: they clear to their background colour),
// the ambient light and the one directional light the lit shader uses.
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/scene3d/material.h"

namespace engine {

class RenderEnvironment : public WorldService {
 public:
  explicit RenderEnvironment(World&) {}
  static RenderEnvironment& Of(World& world) { return world.Service<RenderEnvironment>(); }

  MaterialPtr skybox;
  Color ambientLight{0.45f, 0.45f, 0.5f, 1};
  // The direction the light travels (from the light towards the scene).
  Vector3 lightDirection = Vector3{0.35f, -0.8f, 0.45f}.normalized();
  Color lightColor{0.75f, 0.72f, 0.68f, 1};
};

}  // namespace engine
