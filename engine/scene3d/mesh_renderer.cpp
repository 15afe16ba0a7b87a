/*
 * Two pointers track the geometry: drawn_ is what gets drawn, and own_ is set only once a private
 * copy exists, when both point at the same mesh, so writes through mesh() show without touching
 * other holders.
 */
#include "engine/scene3d/mesh_renderer.h"

#include "engine/core/matrix4x4.h"
#include "engine/core/node.h"

namespace engine {

MeshRenderer::MeshRenderer(const MeshRenderer& other) : Cloneable<MeshRenderer, Renderer>(other), drawn_(other.drawn_) {
  if (other.own_) {
    // Until here drawn_ points at the other renderer's private mesh, so both pointers must move to
    // the fresh copy.
    own_ = std::make_shared<Mesh>(*other.own_);
    drawn_ = own_;
  }
}

Mesh* MeshRenderer::mesh() {
  if (!own_) {
    own_ = drawn_ ? std::make_shared<Mesh>(*drawn_) : std::make_shared<Mesh>();
    drawn_ = own_;
  }
  return own_.get();
}

Bounds MeshRenderer::worldBounds() const {
  if (!drawn_ || !node()) return {};
  const Bounds local = drawn_->bounds();
  const Matrix4x4 m = Matrix4x4::TRS(node()->position(), node()->rotation(), node()->lossyScale());
  Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
  for (int i = 0; i < 8; ++i) {
    const Vector3 corner{i & 1 ? local.max().x : local.min().x, i & 2 ? local.max().y : local.min().y,
                         i & 4 ? local.max().z : local.min().z};
    const Vector3 w = m.MultiplyPoint3x4(corner);
    lo = Vector3::Min(lo, w);
    hi = Vector3::Max(hi, w);
  }
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace engine
