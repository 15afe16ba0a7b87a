#pragma once
// The UI's vertex stream for one frame: quads and triangles in window pixels (origin at
// the bottom left), each with a texture, a colour and a clip rectangle. Consecutive
// primitives with the same texture and clip share one draw call; Submit() uploads the
// whole frame's vertices once and issues the calls. Needs the GL context current.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct UiVertex {
  float x, y, u, v;
  std::uint8_t r, g, b, a;
  float alphaOnly;  // 1: the texture is coverage (glyphs), tinted by the colour
};

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PixelRect&) const = default;
};

class UiBatch {
 public:
  UiBatch();
  ~UiBatch();
  UiBatch(const UiBatch&) = delete;
  UiBatch& operator=(const UiBatch&) = delete;

  void Begin(int width, int height);
  void SetTexture(unsigned texture, bool alphaOnly);
  // No clip: the whole window.
  void SetClip(const PixelRect* clip);
  // Corners counter-clockwise from the bottom left.
  void Quad(const Vector2 p[4], const Vector2 uv[4], Color32 color);
  void Triangle(const Vector2 p[3], const Vector2 uv[3], Color32 color);
  // Draws everything added since Begin.
  void Submit();

  int drawCalls() const { return drawCalls_; }
  std::size_t vertexCount() const { return vertices_.size(); }

 private:
  struct Command {
    unsigned texture;
    bool clipped;
    PixelRect clip;
    int first, count;
  };
  void Push(const Vector2& p, const Vector2& uv, Color32 c);
  Command& Current();

  std::vector<UiVertex> vertices_;
  std::vector<Command> commands_;
  unsigned texture_ = 0;
  bool alphaOnly_ = false;
  bool clipped_ = false;
  PixelRect clip_;
  int width_ = 0, height_ = 0;
  int drawCalls_ = 0;
  unsigned program_ = 0, vao_ = 0, vbo_ = 0;
  int viewportLocation_ = -1;
  std::size_t vboCapacity_ = 0;
};

}  // namespace engine
