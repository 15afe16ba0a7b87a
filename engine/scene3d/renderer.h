#pragma once
// Base of everything drawn in 3D: a shared material (an asset many renderers point at) or
// the renderer's own copy, made the first time material() is asked for, after which
// the renderer draws its copy. Drawn while enabled and active in the hierarchy, on its
// node's layer, for cameras whose culling mask has that layer. Enabled renderers of a world
// are listed in its RendererRegistry (what the draw submission walks). Main loop only.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/scene3d/material.h"

namespace engine {

// What the draw submission makes of a renderer.
enum class RendererKind { Mesh, Particles, Line };

class Renderer : public Component {
 public:
  Renderer() = default;
  virtual RendererKind kind() const = 0;
  // A copy shares the shared material and gets its own copy of an own material.
  Renderer(const Renderer& other);

  const MaterialPtr& sharedMaterial() const { return sharedMaterial_; }
  // Drops the renderer's own copy: it draws the shared material again.
  void SetSharedMaterial(MaterialPtr material);
  // The renderer's own material, copied from the shared one on first use.
  Material* material();
  void SetMaterial(MaterialPtr own);
  bool hasOwnMaterial() const { return ownMaterial_ != nullptr; }
  // What is drawn: the own copy, else the shared one (may be null: drawn with a default).
  const Material* drawnMaterial() const { return ownMaterial_ ? ownMaterial_.get() : sharedMaterial_.get(); }

  // Multiplies the material's colour for this renderer only, without a copy of it (what
  // the placeholder models colour their parts with).
  Color tintColor = Color::white();

  int layer() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  MaterialPtr sharedMaterial_;
  MaterialPtr ownMaterial_;
};

// The enabled renderers of one world, in the order they were enabled.
class RendererRegistry : public WorldService {
 public:
  explicit RendererRegistry(World&) {}
  const std::vector<Renderer*>& renderers() const { return renderers_; }
  void Add(Renderer* r) { renderers_.push_back(r); }
  void Remove(Renderer* r);

 private:
  std::vector<Renderer*> renderers_;
};

}  // namespace engine
