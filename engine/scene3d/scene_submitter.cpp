/*
 * Flattens a world into draw data, camera by camera. Build settles the camera order, then
 * BuildCamera fills one CameraDraw each: the view state first, then a walk over the renderer
 * registry that sorts meshes into opaque and transparent and writes particles and lines into that
 * camera's vertex and index buffers. The records hold raw pointers to meshes, materials and
 * renderers, so a list must be rebuilt once any of those may be gone. CameraDraw entries are
 * reused from one build to the next.
 */
#include "engine/scene3d/scene_submitter.h"

#include <algorithm>

#include "engine/scene3d/line_renderer.h"
#include "engine/scene3d/mesh_renderer.h"
#include "engine/scene3d/particle_system.h"
#include "engine/scene3d/render_environment.h"
#include "engine/scene3d/renderer.h"

namespace engine {

namespace {

// Used when a renderer has no material. The statics are built on the first call and live until the
// program ends, so their addresses can be kept in draw records. A shader other than the additive
// or unlit one gets the lit material.
const Material& DefaultMaterial(std::string_view shader) {
  static const Material lit(shaders::kLitColor, "Default-Lit");
  static const Material additive(shaders::kAdditive, "Default-Particle");
  static const Material unlit(shaders::kUnlitColor, "Default-Line");
  if (shader == shaders::kAdditive) return additive;
  if (shader == shaders::kUnlitColor) return unlit;
  return lit;
}

// Decides which list a mesh goes into: the additive and grid shaders count as transparent whatever
// their queue, other shaders from queue 3000 up.
bool IsTransparent(const Material& m) {
  return m.renderQueue >= 3000 || m.shader() == shaders::kAdditive || m.shader() == shaders::kGrid;
}

Color32 ToColor32(Color c) { return static_cast<Color32>(c); }

// Corners go round the quad from a, and both triangles share the diagonal a to c. With 8 vertices
// already in the buffer the indices are 8, 9, 10 and 8, 10, 11: they count from the start of the
// camera's buffer, not of this draw.
void AddQuad(CameraDraw& out, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color32 color) {
  const std::size_t v = out.vertices.size(), i = out.indices.size();
  const auto base = static_cast<std::uint32_t>(v);
  out.vertices.resize(v + 4);
  out.vertices[v] = {a, {0, 0}, color};
  out.vertices[v + 1] = {b, {0, 1}, color};
  out.vertices[v + 2] = {c, {1, 1}, color};
  out.vertices[v + 3] = {d, {1, 0}, color};
  out.indices.resize(i + 6);
  const std::uint32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
  std::copy(quad, quad + 6, out.indices.begin() + static_cast<std::ptrdiff_t>(i));
}

void SubmitParticles(const ParticleSystem& ps, Vector3 right, Vector3 up, CameraDraw& out) {
  if (ps.particles().empty()) return;
  DynamicDraw d;
  d.material = ps.drawnMaterial() ? ps.drawnMaterial() : &DefaultMaterial(shaders::kAdditive);
  d.renderer = &ps;
  d.firstIndex = static_cast<std::uint32_t>(out.indices.size());
  for (const Particle& p : ps.particles()) {
    const float life = math::Clamp01(p.age / p.lifetime);
    // Half the edge length, with the size factor moving from 1 to endSizeFactor over the
    // particle's life. Size 0.5 at half its life with a factor of 0 gives 0.5 * 0.5 * 0.5 = 0.125.
    const float half = p.size * math::LerpUnclamped(1, ps.endSizeFactor, life) * 0.5f;
    Color c = p.color * ps.tintColor;
    c.a *= math::LerpUnclamped(1, ps.endAlpha, life);
    const Vector3 center = ps.WorldPosition(p);
    const Vector3 r = right * half, u = up * half;
    AddQuad(out, center - r - u, center - r + u, center + r + u, center + r - u, ToColor32(c));
  }
  d.indexCount = static_cast<std::uint32_t>(out.indices.size()) - d.firstIndex;
  out.dynamic.push_back(d);
}

void SubmitLine(const LineRenderer& line, Vector3 cameraPosition, CameraDraw& out) {
  const int n = line.positionCount();
  if (n < 2) return;
  DynamicDraw d;
  d.kind = DynamicDraw::Kind::Line;
  d.material = line.drawnMaterial() ? line.drawnMaterial() : &DefaultMaterial(shaders::kUnlitColor);
  d.renderer = &line;
  d.firstIndex = static_cast<std::uint32_t>(out.indices.size());
  // The lower bound keeps the division for t defined when the line has no length.
  const float total = std::max(line.length(), 1e-6f);
  float along = 0;
  const auto base = static_cast<std::uint32_t>(out.vertices.size());
  for (int i = 0; i < n; ++i) {
    const Vector3 p = line.WorldPosition(i);
    // Neighbours are clamped at the ends, so an end point takes the direction of its one segment.
    // An inner point takes the direction between its two neighbours, and both segments share its
    // pair of vertices.
    const Vector3 prev = line.WorldPosition(std::max(0, i - 1));
    const Vector3 next = line.WorldPosition(std::min(n - 1, i + 1));
    if (i > 0) along += Vector3::Distance(prev, p);
    const float t = along / total;
    Vector3 dir = (next - prev).normalized();
    Vector3 side = Vector3::Cross(dir, (cameraPosition - p).normalized()).normalized();
    // When the line points at the camera the cross product vanishes and gives no sideways
    // direction, so the world's up axis replaces the view direction.
    if (side.sqrMagnitude() < 1e-8f) side = Vector3::Cross(dir, Vector3::up()).normalized();
    const float half = math::LerpUnclamped(line.startWidth, line.endWidth, t) * line.widthMultiplier * 0.5f;
    const Color32 c = ToColor32(Color::LerpUnclamped(line.startColor, line.endColor, t) * line.tintColor);
    out.vertices.push_back({p - side * half, {t, 0}, c});
    out.vertices.push_back({p + side * half, {t, 1}, c});
  }
  // Point i owns vertices base + 2i and base + 2i + 1, and each step joins one pair to the next.
  // Three points make two segments and 12 indices.
  for (std::uint32_t i = 0; i + 1 < static_cast<std::uint32_t>(n); ++i) {
    const std::uint32_t a = base + 2 * i;
    out.indices.insert(out.indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
  }
  d.indexCount = static_cast<std::uint32_t>(out.indices.size()) - d.firstIndex;
  out.dynamic.push_back(d);
}

}  // namespace

void CameraDraw::Clear() {
  opaque.clear();
  transparent.clear();
  dynamic.clear();
  vertices.clear();
  indices.clear();
}

// Counts only the first cameraCount entries, since later ones may still hold draws from a build
// with more cameras.
int DrawList::drawCalls() const {
  int n = 0;
  for (int i = 0; i < cameraCount; ++i) n += cameras[static_cast<std::size_t>(i)].drawCalls();
  return n;
}

Matrix4x4 SceneSubmitter::LocalToWorld(const Node& node) {
  const Matrix4x4 local = Matrix4x4::TRS(node.localPosition(), node.localRotation(), node.localScale());
  const Node* p = node.parent();
  return p ? LocalToWorld(*p).MultiplyAffine(local) : local;
}

// Cameras with a target texture come first, so that later cameras can show what they drew. An
// overlay without a texture enters neither list and is reached only through a base camera's stack.
// The stable sort keeps cameras of equal depth in the order allCameras() gave.
std::vector<Camera*> SceneSubmitter::CamerasInOrder(World& world) {
  (void)world;
  std::vector<Camera*> all = Camera::allCameras();
  std::vector<Camera*> textures, bases, order;
  for (Camera* c : all) {
    if (c->targetTexture())
      textures.push_back(c);
    else if (c->renderType() == CameraRenderType::Base)
      bases.push_back(c);
  }
  auto byDepth = [](Camera* a, Camera* b) { return a->depth < b->depth; };
  std::stable_sort(textures.begin(), textures.end(), byDepth);
  std::stable_sort(bases.begin(), bases.end(), byDepth);
  order = textures;
  for (Camera* b : bases) {
    order.push_back(b);
    // The stack's own order counts here, not depth. Members that draw into a texture are skipped
    // because they belong to the first group.
    for (Camera* o : b->cameraStack())
      if (o->isActiveAndEnabled() && !o->targetTexture()) order.push_back(o);
  }
  return order;
}

void SceneSubmitter::BuildCamera(World& world, Camera& camera, CameraDraw& out) {
  out.Clear();
  out.camera = &camera;
  out.view = camera.worldToCameraMatrix();
  out.projection = camera.projectionMatrix();
  const Node* cn = camera.node();
  out.position = cn->position();
  // An overlay draws over its base: it may start a fresh depth buffer, never a colour.
  out.clearFlags = camera.renderType() == CameraRenderType::Overlay && !camera.targetTexture() &&
                           camera.clearFlags != CameraClearFlags::Nothing
                       ? CameraClearFlags::Depth
                       : camera.clearFlags;
  out.background = camera.backgroundColor;
  const RenderEnvironment& env = RenderEnvironment::Of(world);
  // Null when the environment has no skybox; the render pass then clears to the background colour.
  out.skybox = camera.clearFlags == CameraClearFlags::Skybox ? env.skybox.get() : nullptr;
  out.target = camera.targetTexture();
  out.width = camera.pixelWidth();
  out.height = camera.pixelHeight();
  const Quaternion rot = cn->rotation();
  const Vector3 right = rot * Vector3::right(), up = rot * Vector3::up(), forward = rot * Vector3::forward();

  // Parts of one model are enabled together, so they follow each other in the registry:
  // their parent's matrix is worked out once for the run.
  const Node* lastParent = nullptr;
  Matrix4x4 parentMatrix;
  for (Renderer* r : world.Service<RendererRegistry>().renderers()) {
    if (!camera.DrawsLayer(r->layer())) continue;
    if (r->kind() == RendererKind::Mesh) {
      auto* mr = static_cast<MeshRenderer*>(r);
      if (!mr->sharedMesh()) continue;
      const Node& n = *mr->node();
      const Node* parent = n.parent();
      // Five parts in a row under one parent cost one walk up the hierarchy. A root mesh met first
      // matches the initial null and uses the default matrix, the same as the one for no parent.
      if (parent != lastParent) {
        lastParent = parent;
        parentMatrix = parent ? LocalToWorld(*parent) : Matrix4x4{};
      }
      MeshDraw d;
      d.mesh = mr->sharedMesh().get();
      d.model = parentMatrix.MultiplyAffine(Matrix4x4::TRS(n.localPosition(), n.localRotation(), n.localScale()));
      d.material = mr->drawnMaterial() ? mr->drawnMaterial() : &DefaultMaterial(shaders::kLitColor);
      d.tint = mr->tintColor;
      d.renderer = mr;
      (IsTransparent(*d.material) ? out.transparent : out.opaque).push_back(d);
    } else if (r->kind() == RendererKind::Particles) {
      SubmitParticles(*static_cast<ParticleSystem*>(r), right, up, out);
    } else {
      SubmitLine(*static_cast<LineRenderer*>(r), out.position, out);
    }
  }
  // Far to near along the view axis, then by queue.
  auto depthOf = [&](const MeshDraw& d) {
    // Elements 12 to 14 are the matrix's translation, so this is the depth of the mesh's origin,
    // not of its nearest face. From a camera at z -10 looking along +Z, an origin at z 5 has depth
    // 15.
    return Vector3::Dot(Vector3{d.model.m[12], d.model.m[13], d.model.m[14]} - out.position, forward);
  };
  std::stable_sort(out.transparent.begin(), out.transparent.end(), [&](const MeshDraw& a, const MeshDraw& b) {
    // The queue outranks depth: queue 3000 at depth 5 is drawn before queue 3100 at depth 50.
    if (a.material->renderQueue != b.material->renderQueue) return a.material->renderQueue < b.material->renderQueue;
    return depthOf(a) > depthOf(b);
  });
}

void SceneSubmitter::Build(World& world, DrawList& out) {
  const std::vector<Camera*> cameras = CamerasInOrder(world);
  // Grows but does not shrink, so the buffers of a camera that goes away are there for the next
  // one.
  if (out.cameras.size() < cameras.size()) out.cameras.resize(cameras.size());
  out.cameraCount = static_cast<int>(cameras.size());
  for (std::size_t i = 0; i < cameras.size(); ++i) BuildCamera(world, *cameras[i], out.cameras[i]);
}

}  // namespace engine
