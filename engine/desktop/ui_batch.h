#pragma once
// The UI's vertex stream: quads and triangles in window pixels (origin at the bottom
// left), each with a texture, a colour and a clip rectangle. A UiMesh records one part of
// it (a canvas) and is kept while that part stays as it was; a frame's UiBatch lists the
// meshes in draw order. Submit() uploads only the meshes that changed or moved since the
// last frame, then draws, one call per run of the same texture and clip (runs continue
// across meshes). Submit needs the GL context current.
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

class UiMesh {
 public:
  struct Command {
    unsigned texture;
    bool clipped;
    PixelRect clip;
    int first, count;  // within the mesh
  };

  // Starts over; the mesh counts as new to every batch.
  void Clear();
  void SetTexture(unsigned texture, bool alphaOnly);
  // No clip: the whole window.
  void SetClip(const PixelRect* clip);
  // Corners counter-clockwise from the bottom left.
  void Quad(const Vector2 p[4], const Vector2 uv[4], Color32 color);
  void Triangle(const Vector2 p[3], const Vector2 uv[3], Color32 color);
  // Adds `count` vertices of `from` starting at `first`, each with its texture and clip.
  void Append(const UiMesh& from, std::uint32_t first, std::uint32_t count);

  const std::vector<UiVertex>& vertices() const { return vertices_; }
  const std::vector<Command>& commands() const { return commands_; }
  // Never the same for two recordings, also of different meshes.
  std::uint64_t version() const { return version_; }

 private:
  Command& Current();

  std::vector<UiVertex> vertices_;
  std::vector<Command> commands_;
  unsigned texture_ = 0;
  bool alphaOnly_ = false;
  bool clipped_ = false;
  PixelRect clip_;
  std::uint64_t version_ = 0;
};

class UiBatch {
 public:
  UiBatch();
  ~UiBatch();
  UiBatch(const UiBatch&) = delete;
  UiBatch& operator=(const UiBatch&) = delete;

  void Begin(int width, int height);
  // Draws `mesh` after the ones added before; it must stay alive and unchanged until Submit.
  void Add(const UiMesh& mesh);
  // Draws everything added since Begin.
  void Submit();

  int drawCalls() const { return drawCalls_; }
  std::size_t vertexCount() const;
  // Vertices the last Submit sent to GL: 0 when nothing changed.
  std::size_t uploadedVertices() const { return uploaded_; }

 private:
  struct Part {
    const UiMesh* mesh;
    std::uint64_t version;
    std::size_t first, count;  // in the GL buffer
    bool operator==(const Part&) const = default;
  };

  std::vector<Part> parts_;
  std::vector<Part> inBuffer_;  // what the GL buffer holds
  std::vector<UiMesh::Command> commands_;
  int width_ = 0, height_ = 0;
  int drawCalls_ = 0;
  std::size_t uploaded_ = 0;
  unsigned program_ = 0, vao_ = 0, vbo_ = 0;
  int viewportLocation_ = -1, textureLocation_ = -1;
  std::size_t vboCapacity_ = 0;  // bytes
};

}  // namespace engine
