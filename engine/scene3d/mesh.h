#pragma once
// Triangle meshes in model space: positions, normals, texture coordinates, vertex colours
// and indices (three per triangle, clockwise seen from outside, left-handed). The
// primitives are built once per process and shared read-only; a mesh of one's own is a
// copy. Main loop only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/enum_table.h"
#include "engine/core/math.h"

namespace engine {

enum class PrimitiveType { Sphere = 0, Capsule = 1, Cylinder = 2, Cube = 3, Plane = 4, Quad = 5 };
inline constexpr EnumEntry<PrimitiveType> kPrimitiveTypeEntries[] = {
    SKV_ENUM_ENTRY(PrimitiveType, Sphere),   SKV_ENUM_ENTRY(PrimitiveType, Capsule),
    SKV_ENUM_ENTRY(PrimitiveType, Cylinder), SKV_ENUM_ENTRY(PrimitiveType, Cube),
    SKV_ENUM_ENTRY(PrimitiveType, Plane),    SKV_ENUM_ENTRY(PrimitiveType, Quad)};
constexpr std::span<const EnumEntry<PrimitiveType>> EnumEntries(PrimitiveType) { return kPrimitiveTypeEntries; }

// Axis-aligned box by centre and half size.
struct Bounds {
  Vector3 center;
  Vector3 extents;
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  Vector3 size() const { return extents * 2; }
};

class Mesh {
 public:
  Mesh() = default;
  // A copy is a new mesh: it gets a revision of its own.
  Mesh(const Mesh& o) : vertices(o.vertices), normals(o.normals), uv(o.uv), colors(o.colors), triangles(o.triangles) {}
  Mesh& operator=(const Mesh& o) {
    vertices = o.vertices;
    normals = o.normals;
    uv = o.uv;
    colors = o.colors;
    triangles = o.triangles;
    MarkChanged();
    return *this;
  }

  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector2> uv;
  // One per vertex, or empty (white).
  std::vector<Color32> colors;
  std::vector<std::uint32_t> triangles;

  Bounds bounds() const;
  int vertexCount() const { return static_cast<int>(vertices.size()); }
  // Paints every vertex one colour.
  void SetColor(Color32 color) {
    colors.assign(vertices.size(), color);
    MarkChanged();
  }
  // Call after writing the arrays, so drawn copies are refreshed.
  void MarkChanged() { revision_ = NextRevision(); }
  // Unique among all meshes of the process and changed by MarkChanged: what the GPU copy
  // of a mesh is checked against.
  std::uint64_t revision() const { return revision_; }

  // The shared primitive: the unit cube (-0.5..0.5), sphere of diameter 1, capsule and
  // cylinder 2 high and 1 wide, a 10 x 10 plane facing up, a 1 x 1 quad facing -Z.
  static std::shared_ptr<const Mesh> Primitive(PrimitiveType type);

 private:
  static std::uint64_t NextRevision() {
    static std::uint64_t next = 0;  // main loop only
    return ++next;
  }
  std::uint64_t revision_ = NextRevision();
};

using MeshPtr = std::shared_ptr<const Mesh>;

}  // namespace engine
