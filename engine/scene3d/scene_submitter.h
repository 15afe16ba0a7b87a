#pragma once
// Turns the 3D state of a world into its draw list: for every enabled camera (into a
// texture first, then base cameras by depth, each followed by its stack), the enabled
// renderers on a layer the camera draws, with their world matrices and the materials they
// draw; particle systems become camera-facing quads and lines camera-facing ribbons.
// Main loop only; no GL here.
#include "engine/core/matrix4x4.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/scene3d/draw_list.h"

namespace engine {

class SceneSubmitter {
 public:
  static void Build(World& world, DrawList& out);
  // One camera's part of the list.
  static void BuildCamera(World& world, Camera& camera, CameraDraw& out);
  // The node's local-to-world matrix (the same composition as Node::TransformPoint).
  static Matrix4x4 LocalToWorld(const Node& node);
  // The cameras in drawing order.
  static std::vector<Camera*> CamerasInOrder(World& world);
};

}  // namespace engine
