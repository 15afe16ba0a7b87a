/*
 * Turns a world's draw list into OpenGL calls once per frame. Render rebuilds the list, draws the
 * cameras in order and puts the GL state back for later passes. Within a camera the order is clear
 * or sky, opaque meshes, transparent meshes, then particles and lines, and each step relies on the
 * depth and blend state set before it. Meshes are uploaded on first use, refreshed when their
 * revision changes and dropped by a periodic sweep once unused. The GL context must be current
 * throughout, for construction and destruction too.
 */
#include "engine/scene3d_gl/scene3d_render_pass.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include <epoxy/gl.h>

#include "engine/desktop/gl_program.h"
#include "engine/desktop/gl_renderer.h"
#include "engine/scene3d/render_environment.h"
#include "engine/scene3d/scene_submitter.h"

namespace engine {

namespace {

// The locations must match the attribute setup in the C++ code below: 0 to 3 per vertex, 4 to 7
// the columns of the model matrix, 8 to 10 those of the normal matrix, 11 the tint. A mat4 takes
// four locations and a mat3 three, so the next free one is 12. vRawUv stays free of the texture's
// scale and offset because the soft edges and the grid are measured on the plain 0..1 square.
constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
// Per instance: the model matrix, the normal matrix and the renderer's tint.
layout(location = 4) in mat4 aModel;
layout(location = 8) in mat3 aNormalMatrix;
layout(location = 11) in vec4 aTint;
uniform mat4 uViewProj;
uniform vec4 uTexST;
out vec3 vNormal;
out vec2 vUv;
out vec2 vRawUv;
out vec4 vColor;
void main() {
  vec4 world = aModel * vec4(aPos, 1.0);
  vNormal = aNormalMatrix * aNormal;
  vRawUv = aUv;
  vUv = aUv * uTexST.xy + uTexST.zw;
  vColor = aColor * aTint;
  gl_Position = uViewProj * world;
}
)";

// Modes: 0 unlit, 1 lit, 2 textured, 3 additive, 4 grid.
constexpr const char* kFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec2 vRawUv;
in vec4 vColor;
out vec4 oColor;
uniform int uMode;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform int uHasTex;
uniform int uFlipV;
uniform int uSoft;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec2 uGridSize;
uniform float uTilesAllAlpha;
uniform int uTilesAllYesNo;
uniform vec2 uTile;
uniform float uTileAlpha;
uniform int uTileYesNo;
uniform vec4 uAllowed;
uniform vec4 uForbidden;
uniform vec4 uOutline;
void main() {
  vec4 c = uColor * vColor;
  if (uHasTex == 1) {
    vec2 uv = vUv;
    if (uFlipV == 1) uv.y = 1.0 - uv.y;
    c *= texture(uTex, uv);
  }
  // Untextured effects fade out to their edges: round sparks, glowing beams.
  if (uSoft == 1) c.a *= 1.0 - smoothstep(0.2, 1.0, length(vRawUv * 2.0 - 1.0));
  if (uSoft == 2) c.a *= 1.0 - smoothstep(0.3, 1.0, abs(vRawUv.y * 2.0 - 1.0));
  if (uMode == 1) {
    float d = max(dot(normalize(vNormal), -uLightDir), 0.0);
    c.rgb *= uAmbient + uLightColor * d;
  } else if (uMode == 4) {
    vec2 g = vRawUv * uGridSize;
    vec2 cell = floor(g);
    vec2 f = fract(g);
    float inner = min(min(f.x, 1.0 - f.x), min(f.y, 1.0 - f.y));
    float outer = min(min(vRawUv.x, 1.0 - vRawUv.x) * uGridSize.x, min(vRawUv.y, 1.0 - vRawUv.y) * uGridSize.y);
    vec4 fill = uTilesAllYesNo == 1 ? uForbidden : uAllowed;
    vec4 r = vec4(fill.rgb, fill.a * uTilesAllAlpha * 0.6);
    float innerLine = 1.0 - smoothstep(0.02, 0.05, inner);
    r = mix(r, vec4(fill.rgb, fill.a * uTilesAllAlpha), innerLine);
    if (all(equal(cell, uTile))) {
      vec4 mark = uTileYesNo == 1 ? uForbidden : uAllowed;
      r = mix(r, vec4(mark.rgb, max(mark.a, 0.8)), uTileAlpha);
    }
    float outerLine = 1.0 - smoothstep(0.03, 0.07, outer);
    r = mix(r, uOutline, outerLine * uOutline.a);
    c *= r;
  }
  oColor = c;
}
)";

// One triangle covers the screen without a vertex buffer: ids 0, 1 and 2 give (-1, -1), (3, -1)
// and (-1, 3), which enclose the whole -1..1 square. With z equal to w it lies on the far plane.
constexpr const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Takes each pixel's far-plane point back to world space and looks along the direction from the
// camera to it; only the height of that direction picks the colour. Upwards it is pure sky from a
// y of 0.6, about 37 degrees, and downwards pure ground from 0.25.
constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
out vec4 oColor;
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
uniform vec4 uSky;
uniform vec4 uHorizon;
uniform vec4 uGround;
void main() {
  vec4 p = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(p.xyz / p.w - uCamPos);
  vec4 c = dir.y >= 0.0 ? mix(uHorizon, uSky, smoothstep(0.0, 0.6, dir.y))
                        : mix(uHorizon, uGround, smoothstep(0.0, 0.25, -dir.y));
  oColor = vec4(c.rgb, 1.0);
}
)";

// These numbers are the ones the fragment shader tests uMode against, so both must change
// together. Textured and additive have no branch there: texturing follows uHasTex, and additive
// differs in its blend function and soft edges. An unknown shader is drawn unlit.
int ModeOf(const Material& m) {
  const std::string& s = m.shader();
  if (s == shaders::kLitColor) return 1;
  if (s == shaders::kUnlitTexture) return 2;
  if (s == shaders::kAdditive) return 3;
  if (s == shaders::kGrid) return 4;
  return 0;
}

void SetColor(int location, Color c) { glUniform4f(location, c.r, c.g, c.b, c.a); }

using Instance = MeshInstance;

// The normal matrix comes from the inverse with its indices swapped, the inverse transpose, which
// keeps normals perpendicular to surfaces under uneven scale: a model stretched by 2 in x has its
// normals' x halved. Their length is not kept, so the fragment shader normalizes them.
Instance MakeInstance(const Matrix4x4& model, Color tint) {
  Instance in{};
  for (int i = 0; i < 16; ++i) in.model[i] = model.m[i];
  const Matrix4x4 inv = model.Inverse();
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) in.normal[c * 3 + r] = inv.at(c, r);
  in.tint[0] = tint.r;
  in.tint[1] = tint.g;
  in.tint[2] = tint.b;
  in.tint[3] = tint.a;
  return in;
}

// Points the instance attributes of the bound vertex array at `first` in the bound buffer.
void InstanceAttributes(std::size_t first) {
  constexpr auto stride = static_cast<GLsizei>(sizeof(Instance));
  // All runs share one buffer, and a run's start is expressed through the attribute offsets: for
  // first = 10 every pointer begins ten whole Instance records in.
  const std::size_t base = first * sizeof(Instance);
  for (int i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(4 + i);
    glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(Instance, model) + sizeof(float) * 4 * i));
    // A divisor of 1 advances the attribute once per instance instead of once per vertex.
    glVertexAttribDivisor(4 + i, 1);
  }
  for (int i = 0; i < 3; ++i) {
    glEnableVertexAttribArray(8 + i);
    glVertexAttribPointer(8 + i, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(Instance, normal) + sizeof(float) * 3 * i));
    glVertexAttribDivisor(8 + i, 1);
  }
  glEnableVertexAttribArray(11);
  glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(Instance, tint)));
  glVertexAttribDivisor(11, 1);
}

// Geometry without instances (particles, lines) is already in world space and coloured.
void IdentityInstance() {
  // GL uses these constant values for locations whose array is disabled, as 4 to 11 are in the
  // dynamic vertex array: identity matrices and a white tint. They are context state and not
  // stored in the vertex array, so they are set again before dynamic geometry is drawn.
  for (int i = 0; i < 4; ++i) glVertexAttrib4f(4 + i, i == 0, i == 1, i == 2, i == 3);
  for (int i = 0; i < 3; ++i) glVertexAttrib3f(8 + i, i == 0, i == 1, i == 2);
  glVertexAttrib4f(11, 1, 1, 1, 1);
}

}  // namespace

// Filled by position from the brace list in the constructor, so both must keep the same order;
// since every member is an int, a swap would still compile. A uniform the linker removed has
// location -1, and GL ignores writes to that.
struct Scene3dRenderPass::Uniforms {
  int viewProj, texST, mode, color, tex, hasTex, flipV, soft, lightDir, lightColor, ambient;
  int gridSize, tilesAllAlpha, tilesAllYesNo, tile, tileAlpha, tileYesNo, allowed, forbidden, outline;
  int skyInvViewProj, skyCamPos, sky, horizon, ground;
};

Scene3dRenderPass::Scene3dRenderPass(World& world) : world_(&world), u_(new Uniforms{}) {
  program_ = LinkGlProgram(kVertex, kFragment, "3D");
  skyProgram_ = LinkGlProgram(kSkyVertex, kSkyFragment, "Skybox");
  auto loc = [&](const char* n) { return glGetUniformLocation(program_, n); };
  auto sky = [&](const char* n) { return glGetUniformLocation(skyProgram_, n); };
  *u_ = {loc("uViewProj"),    loc("uTexST"),     loc("uMode"),          loc("uColor"),         loc("uTex"),
         loc("uHasTex"),      loc("uFlipV"),     loc("uSoft"),          loc("uLightDir"),      loc("uLightColor"),
         loc("uAmbient"),     loc("uGridSize"),  loc("uTilesAllAlpha"), loc("uTilesAllYesNo"), loc("uTile"),
         loc("uTileAlpha"),   loc("uTileYesNo"), loc("uAllowed"),       loc("uForbidden"),     loc("uOutline"),
         sky("uInvViewProj"), sky("uCamPos"),    sky("uSky"),           sky("uHorizon"),       sky("uGround")};
  // The sky triangle reads no attributes, but a core profile still requires a bound vertex array
  // to draw.
  glGenVertexArrays(1, &skyVao_);
  glGenVertexArrays(1, &dynamicVao_);
  glGenBuffers(1, &dynamicVbo_);
  glGenBuffers(1, &dynamicIbo_);
  glGenBuffers(1, &instanceVbo_);
  // The vertex array remembers the attribute layout and the index buffer, so drawing only has to
  // bind it. Location 1 and the instance locations stay disabled here and take constant values.
  glBindVertexArray(dynamicVao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynamicIbo_);
  constexpr auto stride = static_cast<GLsizei>(sizeof(DrawVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DrawVertex, position)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DrawVertex, uv)));
  glEnableVertexAttribArray(3);
  // Normalized bytes: 255 arrives in the shader as 1.0.
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(DrawVertex, color)));
  // Unbound so that an index buffer bound later does not replace the one recorded here.
  glBindVertexArray(0);
}

Scene3dRenderPass::~Scene3dRenderPass() {
  for (auto& [mesh, g] : meshes_) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ibo);
  }
  glDeleteVertexArrays(1, &dynamicVao_);
  glDeleteBuffers(1, &dynamicVbo_);
  glDeleteBuffers(1, &dynamicIbo_);
  glDeleteBuffers(1, &instanceVbo_);
  glDeleteVertexArrays(1, &skyVao_);
  glDeleteProgram(program_);
  glDeleteProgram(skyProgram_);
  delete u_;
}

// Returns the GL copy of a mesh and refills it only if it is new or its revision differs. A mesh
// edited without a new revision would therefore keep its old picture.
Scene3dRenderPass::GpuMesh& Scene3dRenderPass::Upload(const Mesh& mesh) {
  GpuMesh& g = meshes_[&mesh];
  // Stamped before the early return, so that a mesh drawn from the cache also counts as used.
  g.lastUsed = frame_;
  if (g.vao && g.revision == mesh.revision()) return g;
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  g.revision = mesh.revision();
  // Interleaved: position, normal, uv, colour.
  struct V {
    float p[3], n[3], uv[2];
    std::uint8_t c[4];
  };
  std::vector<V> vs(mesh.vertices.size());
  for (std::size_t i = 0; i < vs.size(); ++i) {
    const Vector3 p = mesh.vertices[i];
    // Normals, uvs and colours may be shorter than the positions. The gaps are filled with up, (0,
    // 0) and white, which leaves the material's colour unchanged.
    const Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3::up();
    const Vector2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vector2{};
    const Color32 c = i < mesh.colors.size() ? mesh.colors[i] : Color32{255, 255, 255, 255};
    vs[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}, {c.r, c.g, c.b, c.a}};
  }
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  // A refill replaces the whole store under the same buffer name, so the mesh may change its size
  // and the vertex array still points at the right buffer.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vs.size() * sizeof(V)), vs.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.triangles.size() * sizeof(std::uint32_t)),
               mesh.triangles.data(), GL_STATIC_DRAW);
  constexpr auto stride = static_cast<GLsizei>(sizeof(V));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(V, p)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(V, n)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(V, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(V, c)));
  glBindVertexArray(0);
  g.indexCount = static_cast<int>(mesh.triangles.size());
  return g;
}

void Scene3dRenderPass::DropUnused(std::int64_t frame) {
  // Own meshes come and go with their renderers; a copy unused for two seconds is gone.
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    // Ages are in frames. A mesh last drawn in frame 100 survives the sweep in frame 180, at age
    // 80, and goes in the one at 240, at age 140.
    if (frame - it->second.lastUsed > 120) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      // erase returns the next entry, which is why only the other branch advances.
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

// Expects the 3D program to be in use. It leaves uSoft to the caller, and sets the blend function
// for opaque meshes too, where blending is off and it has no effect.
void Scene3dRenderPass::BindMaterial(const Material& m, GlRenderer& renderer) {
  const int mode = ModeOf(m);
  glUniform1i(u_->mode, mode);
  SetColor(u_->color, m.color());
  const RenderTexturePtr tex = m.GetTexture("_MainTex");
  const Vector2 s = m.GetTextureScale("_MainTex"), o = m.GetTextureOffset("_MainTex");
  glUniform4f(u_->texST, s.x, s.y, o.x, o.y);
  // Sent without a texture as well, or the previous material's value would stay. uFlipV can keep
  // its old value then, because the shader reads it only when uHasTex is 1.
  glUniform1i(u_->hasTex, tex ? 1 : 0);
  if (tex) {
    const GlTexture& t = renderer.textures().Texture(tex);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, t.id);
    // For a topFirst texture the shader samples at 1 - v, so a v of 0.25 reads from 0.75.
    glUniform1i(u_->flipV, t.topFirst ? 1 : 0);
  }
  if (mode == 4) {
    // With _GridSize 8 alone the grid is 8 by 8; with neither property it is 6 by 6. The shader
    // scales the raw uv by this and takes the floor, so uv (0.3, 0.6) on an 8 by 8 grid is cell
    // (2, 4).
    const float columns = m.HasProperty("_GridSize") ? m.GetFloat("_GridSize") : 6.0f;
    glUniform2f(u_->gridSize, columns, m.HasProperty("_GridRows") ? m.GetFloat("_GridRows") : columns);
    glUniform1f(u_->tilesAllAlpha, m.GetFloat("_TilesAllAlpha"));
    // A value of 1 selects the forbidden colour and other values the allowed one; _TileYesNo below
    // does the same for the single marked tile.
    glUniform1i(u_->tilesAllYesNo, m.GetInt("_TilesAllYesNo"));
    // Compared with the floored cell for exact equality, so only whole coordinates inside the grid
    // mark a tile.
    const Vector4 tile = m.GetVector("_TilePlaceCoordinates");
    glUniform2f(u_->tile, tile.x, tile.y);
    glUniform1f(u_->tileAlpha, m.GetFloat("_TileAlpha"));
    glUniform1i(u_->tileYesNo, m.GetInt("_TileYesNo"));
    SetColor(u_->allowed, m.HasProperty("_AllowedColor") ? m.GetColor("_AllowedColor") : Color{0.3f, 0.9f, 0.4f, 0.6f});
    SetColor(u_->forbidden,
             m.HasProperty("_ForbiddenColor") ? m.GetColor("_ForbiddenColor") : Color{0.95f, 0.25f, 0.2f, 0.6f});
    SetColor(u_->outline, m.HasProperty("_OutlineColor") ? m.GetColor("_OutlineColor") : Color{1, 1, 1, 0.8f});
  }
  // Additive effects add their light; everything else transparent blends over.
  if (mode == 3)
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  else
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// The caller makes sure that cam.skybox is not null. Returns with the sky program in use and depth
// testing and writing off; DrawCamera sets all three again before it draws meshes.
void Scene3dRenderPass::DrawSkybox(const CameraDraw& cam) {
  const Material& m = *cam.skybox;
  glUseProgram(skyProgram_);
  const Matrix4x4 inv = (cam.projection * cam.view).Inverse();
  glUniformMatrix4fv(u_->skyInvViewProj, 1, GL_FALSE, inv.m);
  glUniform3f(u_->skyCamPos, cam.position.x, cam.position.y, cam.position.z);
  SetColor(u_->sky, m.HasProperty("_SkyColor") ? m.GetColor("_SkyColor") : Color{0.35f, 0.55f, 0.85f});
  SetColor(u_->horizon, m.HasProperty("_HorizonColor") ? m.GetColor("_HorizonColor") : Color{0.8f, 0.85f, 0.9f});
  SetColor(u_->ground, m.HasProperty("_GroundColor") ? m.GetColor("_GroundColor") : Color{0.25f, 0.22f, 0.2f});
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++drawCalls_;
}

void Scene3dRenderPass::DrawCamera(const CameraDraw& cam, const RenderFrame& frame, GlRenderer& renderer) {
  // Framebuffer 0 and the frame's size serve cameras without a target; a target brings its own
  // framebuffer and size.
  unsigned fbo = 0;
  int w = frame.width, h = frame.height;
  if (cam.target) {
    fbo = renderer.textures().FramebufferFor(cam.target);
    if (!fbo) return;  // released texture
    w = cam.target->width();
    h = cam.target->height();
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(0, 0, w, h);
  // glClear obeys the depth mask. The previous camera leaves depth writes off, and without this
  // line the depth clears below would do nothing.
  glDepthMask(GL_TRUE);
  switch (cam.clearFlags) {
    case CameraClearFlags::Skybox:
      // The sky covers every pixel, so clearing the depth is enough here.
      if (cam.skybox) {
        glClear(GL_DEPTH_BUFFER_BIT);
        DrawSkybox(cam);
        break;
      }
      [[fallthrough]];
    case CameraClearFlags::SolidColor:
      glClearColor(cam.background.r, cam.background.g, cam.background.b, cam.background.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClearFlags::Nothing: break;
  }

  const RenderEnvironment& env = RenderEnvironment::Of(*world_);
  glUseProgram(program_);
  const Matrix4x4 viewProj = cam.projection * cam.view;
  glUniformMatrix4fv(u_->viewProj, 1, GL_FALSE, viewProj.m);
  glUniform3f(u_->lightDir, env.lightDirection.x, env.lightDirection.y, env.lightDirection.z);
  glUniform3f(u_->lightColor, env.lightColor.r, env.lightColor.g, env.lightColor.b);
  glUniform3f(u_->ambient, env.ambientLight.r, env.ambientLight.g, env.ambientLight.b);
  // The sampler reads texture unit 0, the unit BindMaterial binds to.
  glUniform1i(u_->tex, 0);
  glEnable(GL_DEPTH_TEST);
  // Lets a draw at exactly the depth already stored still show.
  glDepthFunc(GL_LEQUAL);
  // Both sides of a triangle are drawn, so the winding of quads and ribbons does not matter.
  glDisable(GL_CULL_FACE);

  // Meshes as instanced runs: opaque ones grouped by mesh and material, transparent ones
  // in their far-to-near order (runs of the same mesh and material kept together).
  order_.clear();
  for (std::size_t i = 0; i < cam.opaque.size(); ++i) order_.push_back(&cam.opaque[i]);
  // The order among opaque meshes only has to bring equal pairs together, as the depth test
  // settles what is visible, so comparing addresses will do. With one material, meshes A, B, A
  // become A, A, B: two draw calls instead of three.
  std::sort(order_.begin(), order_.end(), [](const MeshDraw* a, const MeshDraw* b) {
    return a->mesh != b->mesh ? a->mesh < b->mesh : a->material < b->material;
  });
  const std::size_t opaqueCount = order_.size();
  for (const MeshDraw& d : cam.transparent) order_.push_back(&d);
  instances_.clear();
  // Instance k belongs to order_[k], so a run that starts at i reads its instances from i on.
  for (const MeshDraw* d : order_) instances_.push_back(MakeInstance(d->model, d->tint));
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)), instances_.data(),
               GL_STREAM_DRAW);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  for (std::size_t i = 0; i < order_.size();) {
    std::size_t j = i + 1;
    const bool opaque = i < opaqueCount;
    // A run ends where the mesh or material changes and at the border between opaque and
    // transparent. With two opaque A, one opaque B and one transparent A the runs are 0..1, 2 and
    // 3. Stopping at the border makes i land exactly on opaqueCount, which the switch to blending
    // below depends on.
    while (j < order_.size() && (j < opaqueCount) == opaque && order_[j]->mesh == order_[i]->mesh &&
           order_[j]->material == order_[i]->material)
      ++j;
    if (i == opaqueCount) {
      glEnable(GL_BLEND);
      // Transparent meshes are still tested against the opaque depth but do not write their own,
      // so they cannot hide what is drawn after them.
      glDepthMask(GL_FALSE);
    }
    GpuMesh& g = Upload(*order_[i]->mesh);
    BindMaterial(*order_[i]->material, renderer);
    glBindVertexArray(g.vao);
    // Upload may have bound another array buffer, and the attribute pointers record whichever one
    // is bound when they are set.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Repeated for each run: the pointers are stored in the mesh's vertex array, and the offset
    // changes with i.
    InstanceAttributes(i);
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(j - i));
    ++drawCalls_;
    i = j;
  }
  // The loop sets this only when there are transparent meshes, so it is set here for particles and
  // lines in the other cases.
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);

  if (!cam.dynamic.empty()) {
    glBindVertexArray(dynamicVao_);
    // Dynamic vertices carry no normal; a lit material on them is shaded as if they faced up.
    glVertexAttrib3f(1, 0, 1, 0);
    IdentityInstance();
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(cam.vertices.size() * sizeof(DrawVertex)),
                 cam.vertices.data(), GL_STREAM_DRAW);
    // No index buffer is bound here because dynamicVao_, bound above, brings dynamicIbo_ with it.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(cam.indices.size() * sizeof(std::uint32_t)),
                 cam.indices.data(), GL_STREAM_DRAW);
    for (const DynamicDraw& d : cam.dynamic) {
      BindMaterial(*d.material, renderer);
      // Only untextured additive draws are softened: particles by distance from the centre, lines
      // across their width. A quad's corner at uv (0, 0) is about 1.41 from the centre, beyond the
      // end of the fade at 1, so the square looks round.
      const bool soft = ModeOf(*d.material) == 3 && !d.material->GetTexture("_MainTex");
      glUniform1i(u_->soft, !soft ? 0 : d.kind == DynamicDraw::Kind::Particles ? 1 : 2);
      // The offset is in bytes: a firstIndex of 30 becomes 120.
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.indexCount), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<std::uintptr_t>(d.firstIndex) * sizeof(std::uint32_t)));
      ++drawCalls_;
    }
    // The mesh loop never sets uSoft, so a value left here would fade the next camera's meshes.
    glUniform1i(u_->soft, 0);
  }
  glBindVertexArray(0);
}

void Scene3dRenderPass::Render(const RenderFrame& frame, GlRenderer& renderer) {
  // Raised before any drawing, so that Upload stamps meshes with the current frame.
  ++frame_;
  drawCalls_ = 0;
  SceneSubmitter::Build(*world_, list_);
  for (int i = 0; i < list_.cameraCount; ++i) DrawCamera(list_.cameras[static_cast<std::size_t>(i)], frame, renderer);
  // Back to what the passes after this one expect.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, frame.width, frame.height);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(0);
  // Runs after drawing, when the meshes of this frame have been stamped and have age 0.
  if (frame_ % 60 == 0) DropUnused(frame_);
}

}  // namespace engine
