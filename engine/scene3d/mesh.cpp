/*
 * Builds the six primitive meshes from three helpers, AddQuad, Revolve and Disc, and computes
 * bounding boxes. Each helper appends to the mesh and offsets its indices by the vertex count it
 * found, so several can run in turn on one mesh, as Cylinder does with a tube and two discs.
 * Mesh::Primitive builds all six on its first call and hands out the same pointers from then on.
 */
#include "engine/scene3d/mesh.h"

#include <array>
#include <cmath>

namespace engine {

namespace {

// Corners must come as bottom-left, top-left, top-right, bottom-right seen from the front: the uv
// list and the winding depend on it. Faces share no vertices, so each keeps its flat normal. On
// the cube's second face base is 4, giving triangles 4-5-6 and 4-6-7.
void AddQuad(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  for (Vector3 p : {a, b, c, d}) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
  }
  m.uv.insert(m.uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

Mesh Cube() {
  Mesh m;
  const float h = 0.5f;
  // Each face from outside: bottom-left, top-left, top-right, bottom-right (clockwise).
  AddQuad(m, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});  // front (-Z)
  AddQuad(m, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, {0, 0, 1});       // back
  AddQuad(m, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-1, 0, 0});  // left
  AddQuad(m, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});       // right
  AddQuad(m, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});       // top
  AddQuad(m, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0});  // bottom
  return m;
}

Mesh Quad() {
  Mesh m;
  AddQuad(m, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0, -1});
  return m;
}

Mesh Plane() {
  Mesh m;
  AddQuad(m, {-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {0, 1, 0});
  return m;
}

// A surface of revolution around Y: rings of (radius, y, normal) from bottom to top.
struct Ring {
  float radius, y;
  Vector2 normal;  // (outward, up)
};

// Each ring gets segments + 1 vertices: the first and last coincide but carry u = 0 and u = 1, so
// the texture closes at the seam instead of running backwards. Needs at least two rings, because v
// divides by their number minus one, and at least one segment.
void Revolve(Mesh& m, const std::vector<Ring>& rings, int segments) {
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  for (std::size_t r = 0; r < rings.size(); ++r)
    for (int s = 0; s <= segments; ++s) {
      const float a = 2 * math::kPi * float(s) / float(segments);
      const float cx = std::cos(a), sz = std::sin(a);
      m.vertices.push_back({cx * rings[r].radius, rings[r].y, sz * rings[r].radius});
      m.normals.push_back(Vector3{cx * rings[r].normal.x, rings[r].normal.y, sz * rings[r].normal.x}.normalized());
      m.uv.push_back({float(s) / float(segments), float(r) / float(rings.size() - 1)});
    }
  const auto row = static_cast<std::uint32_t>(segments + 1);
  for (std::uint32_t r = 0; r + 1 < rings.size(); ++r)
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
      // With 16 segments a row is 17 vertices: for base 0, r = 1 and s = 2, i0 is 19, i1 is 20,
      // and the vertices above them are 36 and 37.
      const std::uint32_t i0 = base + r * row + s, i1 = i0 + 1, j0 = i0 + row, j1 = j0 + 1;
      // Angles grow counter-clockwise seen from above; from outside that is clockwise
      // with j above i.
      m.triangles.insert(m.triangles.end(), {i0, j0, j1, i0, j1, i1});
    }
}

// A fan with rim vertices of its own, since the rim of an adjoining side has normals pointing
// outward instead of up or down.
void Disc(Mesh& m, float y, float radius, bool up, int segments) {
  const auto center = static_cast<std::uint32_t>(m.vertices.size());
  const Vector3 n = up ? Vector3::up() : Vector3::down();
  m.vertices.push_back({0, y, 0});
  m.normals.push_back(n);
  m.uv.push_back({0.5f, 0.5f});
  for (int s = 0; s <= segments; ++s) {
    const float a = 2 * math::kPi * float(s) / float(segments);
    m.vertices.push_back({std::cos(a) * radius, y, std::sin(a) * radius});
    m.normals.push_back(n);
    m.uv.push_back({0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f});
  }
  for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
    const std::uint32_t a = center + 1 + s, b = a + 1;
    // The rim runs counter-clockwise seen from above, so the upper disc swaps a and b to be
    // clockwise from its visible side; from below the order is already clockwise.
    if (up)
      m.triangles.insert(m.triangles.end(), {center, b, a});
    else
      m.triangles.insert(m.triangles.end(), {center, a, b});
  }
}

Mesh Sphere() {
  Mesh m;
  std::vector<Ring> rings;
  const int stacks = 10;
  for (int i = 0; i <= stacks; ++i) {
    // From -90 to 90 degrees in steps of 18: i = 5 is the equator with radius 0.5 and y = 0. At
    // the poles the ring shrinks to a point, so half the triangles there have practically no area.
    const float phi = -math::kPi / 2 + math::kPi * float(i) / float(stacks);
    rings.push_back({std::cos(phi) * 0.5f, std::sin(phi) * 0.5f, {std::cos(phi), std::sin(phi)}});
  }
  Revolve(m, rings, 16);
  return m;
}

Mesh Capsule() {
  Mesh m;
  std::vector<Ring> rings;
  const int cap = 4;
  for (int i = 0; i <= cap; ++i) {  // lower half sphere
    const float phi = -math::kPi / 2 + math::kPi / 2 * float(i) / float(cap);
    rings.push_back({std::cos(phi) * 0.5f, -0.5f + std::sin(phi) * 0.5f, {std::cos(phi), std::sin(phi)}});
  }
  // Starts at the equator again, at y = 0.5 where the lower half ended at -0.5; the band Revolve
  // puts between these two rings is the straight side.
  for (int i = 0; i <= cap; ++i) {  // upper half sphere
    const float phi = math::kPi / 2 * float(i) / float(cap);
    rings.push_back({std::cos(phi) * 0.5f, 0.5f + std::sin(phi) * 0.5f, {std::cos(phi), std::sin(phi)}});
  }
  Revolve(m, rings, 16);
  return m;
}

Mesh Cylinder() {
  Mesh m;
  Revolve(m, {{0.5f, -1, {1, 0}}, {0.5f, 1, {1, 0}}}, 16);
  Disc(m, 1, 0.5f, true, 16);
  Disc(m, -1, 0.5f, false, 16);
  return m;
}

}  // namespace

Bounds Mesh::bounds() const {
  // front() must not be called on an empty vector.
  if (vertices.empty()) return {};
  Vector3 lo = vertices.front(), hi = vertices.front();
  for (Vector3 v : vertices) {
    lo = Vector3::Min(lo, v);
    hi = Vector3::Max(hi, v);
  }
  // For the plane, lo (-5, 0, -5) and hi (5, 0, 5) give centre 0 and extents (5, 0, 5).
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

std::shared_ptr<const Mesh> Mesh::Primitive(PrimitiveType type) {
  // The order must follow the values of PrimitiveType, which index this array.
  static const std::array<std::shared_ptr<const Mesh>, 6> meshes = {
      std::make_shared<const Mesh>(Sphere()),   std::make_shared<const Mesh>(Capsule()),
      std::make_shared<const Mesh>(Cylinder()), std::make_shared<const Mesh>(Cube()),
      std::make_shared<const Mesh>(Plane()),    std::make_shared<const Mesh>(Quad())};
  const auto i = static_cast<std::size_t>(type);
  // A value outside the enum, negative ones included after the cast, gives the cube.
  return i < meshes.size() ? meshes[i] : meshes[3];
}

}  // namespace engine
