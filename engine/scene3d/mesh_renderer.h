#pragma once
// Draws a mesh with its renderer's material at its node's world transform. The mesh is
// shared (a primitive, an asset) until mesh() is asked for, which makes the renderer's own
// copy to write (vertex colours), as materials do.
#include "engine/scene3d/mesh.h"
#include "engine/scene3d/renderer.h"

namespace engine {

class MeshRenderer : public Cloneable<MeshRenderer, Renderer> {
 public:
  RendererKind kind() const override { return RendererKind::Mesh; }
  MeshRenderer() = default;
  // A copy shares the shared mesh and gets its own copy of an own mesh.
  MeshRenderer(const MeshRenderer& other);

  const MeshPtr& sharedMesh() const { return drawn_; }
  void SetSharedMesh(MeshPtr mesh) {
    own_.reset();
    drawn_ = std::move(mesh);
  }
  // The renderer's own mesh, copied from the shared one on first use.
  Mesh* mesh();
  void SetPrimitive(PrimitiveType type) { SetSharedMesh(Mesh::Primitive(type)); }
  // The mesh's bounds in world space (a box around the transformed corners).
  Bounds worldBounds() const;

 private:
  MeshPtr drawn_;
  std::shared_ptr<Mesh> own_;
};

// A mesh renderer of a rigged model. The placeholder models have no bones: their
// parts move with their nodes, and the renderer draws like a mesh renderer.
class SkinnedMeshRenderer : public Cloneable<SkinnedMeshRenderer, MeshRenderer> {
 public:
  bool updateWhenOffscreen = false;
};

}  // namespace engine
