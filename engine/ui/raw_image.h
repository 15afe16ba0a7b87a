#pragma once
// A UI picture that shows a texture (a camera's or a video's output) instead of a sprite.
#include "engine/media/render_texture.h"
#include "engine/ui/graphic.h"

namespace engine {

class RawImage : public Cloneable<RawImage, Graphic> {
 public:
  const RenderTexturePtr& texture() const { return texture_; }
  void SetTexture(RenderTexturePtr texture) { texture_ = std::move(texture); }

 private:
  RenderTexturePtr texture_;
};

}  // namespace engine
