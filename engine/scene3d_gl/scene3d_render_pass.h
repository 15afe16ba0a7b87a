#pragma once
// Draws the world's 3D state in the desktop window: every camera of the draw list
// (SceneSubmitter) into its target texture or the window, clearing as the camera says
// (background colour, the skybox, depth only, nothing), then opaque meshes, transparent
// meshes far to near and the particle and line geometry. The shaders: "Unlit/Color",
// "Lit/Color" (one directional light and ambient from RenderEnvironment), "Unlit/Texture",
// "Particles/Additive" (added to what is behind), "Board/Grid" (tiles, the highlighted
// tile and the outline from the grid properties) and "Skybox/Gradient".
// Meshes are uploaded once per revision and dropped when unused for a while.
// Runs before the UI (RenderPass::kCameraPasses), so raw images show this frame's pictures.
// Needs the renderer's GL context; main loop only.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/world.h"
#include "engine/desktop/render_pass.h"
#include "engine/scene3d/draw_list.h"

namespace engine {

// What the vertex shader takes per mesh instance (attributes 4 to 11).
struct MeshInstance {
  float model[16];
  float normal[9];  // the upper 3x3 of the inverse transpose: normals stay perpendicular
  float tint[4];
};

class Scene3dRenderPass : public RenderPass {
 public:
  explicit Scene3dRenderPass(World& world);
  ~Scene3dRenderPass() override;
  Scene3dRenderPass(const Scene3dRenderPass&) = delete;
  Scene3dRenderPass& operator=(const Scene3dRenderPass&) = delete;

  int order() const override { return kCameraPasses; }
  void Render(const RenderFrame& frame, GlRenderer& renderer) override;

  const DrawList& drawList() const { return list_; }
  // GL draw calls of the last frame: instanced runs of meshes (one per mesh and material),
  // particle and line batches, skyboxes.
  int lastDrawCalls() const { return drawCalls_; }
  std::size_t cachedMeshCount() const { return meshes_.size(); }

 private:
  struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
    std::uint64_t revision = 0;
    std::int64_t lastUsed = 0;
  };
  struct Uniforms;

  void DrawCamera(const CameraDraw& camera, const RenderFrame& frame, GlRenderer& renderer);
  void DrawSkybox(const CameraDraw& camera);
  void BindMaterial(const Material& material, GlRenderer& renderer);
  GpuMesh& Upload(const Mesh& mesh);
  void DropUnused(std::int64_t frame);

  World* world_;
  DrawList list_;
  unsigned program_ = 0, skyProgram_ = 0, skyVao_ = 0;
  unsigned dynamicVao_ = 0, dynamicVbo_ = 0, dynamicIbo_ = 0, instanceVbo_ = 0;
  Uniforms* u_ = nullptr;
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  std::vector<const MeshDraw*> order_;
  std::vector<MeshInstance> instances_;
  std::int64_t frame_ = 0;
  int drawCalls_ = 0;
};

}  // namespace engine
