#pragma once
// A UI picture that shows a texture (a camera's or a video's output) instead of a sprite.
#include "engine/media/render_texture.h"
#include "engine/ui/graphic.h"

namespace engine {

class RawImage : public Cloneable<RawImage, Graphic> {
 public:
  // The part of the texture shown, in fractions of its size from the left and the top as
  // drawn; the whole texture by default.
  struct UvRect {
    float x = 0, y = 0, width = 1, height = 1;
    bool operator==(const UvRect&) const = default;
  };

  const RenderTexturePtr& texture() const { return texture_; }
  void SetTexture(RenderTexturePtr texture) {
    if (texture == texture_) return;
    texture_ = std::move(texture);
    MarkNodeChanged();
  }
  const UvRect& uvRect() const { return uvRect_; }
  void SetUvRect(UvRect rect) {
    if (rect == uvRect_) return;
    uvRect_ = rect;
    MarkNodeChanged();
  }

 private:
  RenderTexturePtr texture_;
  UvRect uvRect_;
};

}  // namespace engine
