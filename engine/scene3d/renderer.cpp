/*
 * Keeps a renderer's shared and own material consistent, and lists the renderer in its world's
 * registry while it is enabled.
 */
#include "engine/scene3d/renderer.h"

#include <algorithm>

#include "engine/core/node.h"

namespace engine {

Renderer::Renderer(const Renderer& other)
    : Component(other), tintColor(other.tintColor), sharedMaterial_(other.sharedMaterial_) {
  if (other.ownMaterial_) ownMaterial_ = std::make_shared<Material>(*other.ownMaterial_);
}

void Renderer::SetSharedMaterial(MaterialPtr material) {
  sharedMaterial_ = std::move(material);
  // drawnMaterial() prefers the own copy, so without this reset the renderer would go on drawing
  // it.
  ownMaterial_.reset();
}

Material* Renderer::material() {
  if (!ownMaterial_) {
    ownMaterial_ = sharedMaterial_ ? std::make_shared<Material>(*sharedMaterial_) : std::make_shared<Material>();
    ownMaterial_->SetName(ownMaterial_->name() + " (Instance)");
  }
  return ownMaterial_.get();
}

void Renderer::SetMaterial(MaterialPtr own) { ownMaterial_ = std::move(own); }

int Renderer::layer() const { return node() ? node()->layer() : 0; }

void Renderer::OnEnable() { node()->world()->Service<RendererRegistry>().Add(this); }

void Renderer::OnDisable() { node()->world()->Service<RendererRegistry>().Remove(this); }

void RendererRegistry::Remove(Renderer* r) {
  // Erasing shifts later entries down instead of swapping the last one in, which keeps the
  // enabling order. A renderer that is not listed is ignored.
  auto it = std::find(renderers_.begin(), renderers_.end(), r);
  if (it != renderers_.end()) renderers_.erase(it);
}

}  // namespace engine
