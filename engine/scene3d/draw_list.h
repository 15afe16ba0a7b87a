#pragma once
// What one frame draws, camera by camera, as the 3D state submits it: meshes with their
// world matrices and materials, and the camera-facing geometry of particles and lines
// already built in world space. The GL backend draws it; tests and the bench read it.
// Rebuilt every frame into the same storage (no allocation once warm).
#include <cstdint>
#include <vector>

#include "engine/core/matrix4x4.h"
#include "engine/media/camera.h"
#include "engine/scene3d/material.h"
#include "engine/scene3d/mesh.h"

namespace engine {

class Renderer;

struct DrawVertex {
  Vector3 position;
  Vector2 uv;
  Color32 color;
};

struct MeshDraw {
  const Mesh* mesh = nullptr;
  Matrix4x4 model;
  const Material* material = nullptr;
  Color tint = Color::white();
  const Renderer* renderer = nullptr;
};

// Geometry built on the CPU for this camera: a particle system's quads or a line's ribbon.
struct DynamicDraw {
  enum class Kind { Particles, Line };
  Kind kind = Kind::Particles;
  const Material* material = nullptr;
  std::uint32_t firstIndex = 0;  // into CameraDraw::indices
  std::uint32_t indexCount = 0;
  const Renderer* renderer = nullptr;
};

struct CameraDraw {
  Camera* camera = nullptr;
  Matrix4x4 view;
  Matrix4x4 projection;
  Vector3 position;
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color background;
  const Material* skybox = nullptr;
  RenderTexturePtr target;  // null: the screen
  int width = 0, height = 0;
  std::vector<MeshDraw> opaque;       // in submission order
  std::vector<MeshDraw> transparent;  // far to near
  std::vector<DynamicDraw> dynamic;   // after the transparent meshes
  std::vector<DrawVertex> vertices;
  std::vector<std::uint32_t> indices;

  int drawCalls() const { return static_cast<int>(opaque.size() + transparent.size() + dynamic.size()); }
  void Clear();
};

struct DrawList {
  // Cameras into textures first (what they draw is shown by raw images on the screen),
  // then base cameras by depth, each followed by its stack.
  std::vector<CameraDraw> cameras;
  int cameraCount = 0;  // entries of `cameras` in use this frame
  int drawCalls() const;
};

}  // namespace engine
