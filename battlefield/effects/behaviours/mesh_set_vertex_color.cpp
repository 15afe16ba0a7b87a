/*
 * Update compares the wanted colour with the one last painted and writes the mesh only when they
 * differ.
 */
#include "battlefield/effects/behaviours/mesh_set_vertex_color.h"

#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/scene3d/mesh_renderer.h"

namespace Skarnvald {

void Mesh_SetVertexColor::Awake() {
  auto* renderer = GetComponent<engine::MeshRenderer>();
  renderer_ = renderer;
  if (engine::Mesh* mesh = renderer ? renderer->mesh() : nullptr) colors_.resize(mesh->vertices.size());
}

void Mesh_SetVertexColor::Update() {
  const engine::Color32 wanted = color;
  // Empty until the first paint, so that one always happens. The comparison is in 8 bits, so a
  // change too small to alter a byte repaints nothing.
  if (applied_ && *applied_ == wanted) return;
  engine::MeshRenderer* renderer = renderer_.Get();
  engine::Mesh* mesh = renderer ? renderer->mesh() : nullptr;
  if (!mesh) return;
  colors_.assign(mesh->vertices.size(), wanted);
  mesh->colors = colors_;
  mesh->MarkChanged();
  // Set only after painting, so a missing mesh is tried again next frame.
  applied_ = wanted;
}

void Mesh_SetVertexColor::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<Mesh_SetVertexColor>("Mesh_SetVertexColor")
      .Field("color", &Mesh_SetVertexColor::color);
}

}  // namespace Skarnvald
