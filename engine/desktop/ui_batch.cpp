/*
 * Turns recorded UI geometry into few GL draw calls. A mesh collects plain triangles and opens a
 * new command whenever texture or clip differs from the last one; the batch lays the meshes end to
 * end in one vertex buffer and merges neighbouring commands. A frame goes Begin, Add per mesh in
 * draw order, then Submit. Mesh versions come from one shared counter, and by them Submit tells
 * which stretches of the buffer still hold the right vertices.
 */
#include "engine/desktop/ui_batch.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include <epoxy/gl.h>

#include "engine/desktop/gl_program.h"

namespace engine {

namespace {

// Pixels to clip space without a flip, as both have their origin at the bottom left: x = 960 in a
// 1920 wide viewport gives 960 / 1920 * 2 - 1 = 0.
constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aAlphaOnly;
uniform vec2 uViewport;
out vec2 vUv;
out vec4 vColor;
out float vAlphaOnly;
void main() {
  vUv = aUv;
  vColor = aColor;
  vAlphaOnly = aAlphaOnly;
  gl_Position = vec4(aPos / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

// For coverage textures only the red channel counts: red 0.5 under an opaque colour gives that
// colour at alpha 0.5. The flag travels per vertex, so it needs no uniform change between draws.
constexpr const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in float vAlphaOnly;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  if (vAlphaOnly > 0.5) t = vec4(1.0, 1.0, 1.0, t.r);
  fragColor = t * vColor;
}
)";

}  // namespace

UiBatch::UiBatch() {
  program_ = LinkGlProgram(kVertex, kFragment, "UI");
  viewportLocation_ = glGetUniformLocation(program_, "uViewport");
  textureLocation_ = glGetUniformLocation(program_, "uTexture");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  // Bound before the attribute calls: each glVertexAttribPointer ties its attribute to the buffer
  // bound at that moment.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, u)));
  glEnableVertexAttribArray(2);
  // Normalized: a byte of 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(UiVertex, r)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, alphaOnly)));
  glBindVertexArray(0);
}

UiBatch::~UiBatch() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (program_) glDeleteProgram(program_);
}

namespace {
// Main loop only.
std::uint64_t g_lastMeshVersion = 0;
}  // namespace

// Only Clear takes a new version; the drawing methods leave it alone. A recording must therefore
// start here, or a batch may take changed vertices for the ones it has already sent.
void UiMesh::Clear() {
  vertices_.clear();
  commands_.clear();
  texture_ = 0;
  alphaOnly_ = false;
  clipped_ = false;
  version_ = ++g_lastMeshVersion;
}

// Opens no command yet; Current() does when geometry arrives. alphaOnly goes into the vertices and
// not the command, so it never splits a draw call.
void UiMesh::SetTexture(unsigned texture, bool alphaOnly) {
  texture_ = texture;
  alphaOnly_ = alphaOnly;
}

void UiMesh::SetClip(const PixelRect* clip) {
  clipped_ = clip != nullptr;
  if (clip) clip_ = *clip;
}

// Must run before the vertices are pushed, since a new command starts at the present vertex count.
// The reference holds until the next command is added.
UiMesh::Command& UiMesh::Current() {
  if (commands_.empty() || commands_.back().texture != texture_ || commands_.back().clipped != clipped_ ||
      (clipped_ && !(commands_.back().clip == clip_)))
    commands_.push_back({texture_, clipped_, clip_, static_cast<int>(vertices_.size()), 0});
  return commands_.back();
}

// There is no index buffer, so the two triangles repeat the corners of their shared diagonal: six
// vertices per quad.
void UiMesh::Quad(const Vector2 p[4], const Vector2 uv[4], Color32 color) {
  Command& c = Current();
  const float a = alphaOnly_ ? 1.0f : 0.0f;
  for (int i : {0, 1, 2, 0, 2, 3})
    vertices_.push_back({p[i].x, p[i].y, uv[i].x, uv[i].y, color.r, color.g, color.b, color.a, a});
  c.count += 6;
}

void UiMesh::Triangle(const Vector2 p[3], const Vector2 uv[3], Color32 color) {
  Command& c = Current();
  const float a = alphaOnly_ ? 1.0f : 0.0f;
  for (int i = 0; i < 3; ++i)
    vertices_.push_back({p[i].x, p[i].y, uv[i].x, uv[i].y, color.r, color.g, color.b, color.a, a});
  c.count += 3;
}

// `from` must be another mesh, as a vector cannot insert its own range. With commands at 0..6 and
// 6..12, first = 4 and count = 4 copies 4..6 and then 6..8, each under its own command.
void UiMesh::Append(const UiMesh& from, std::uint32_t first, std::uint32_t count) {
  if (count == 0) return;
  const auto begin = static_cast<int>(first), end = static_cast<int>(first + count);
  // Commands are in vertex order: start at the last one beginning at or before `first`.
  auto it = std::upper_bound(from.commands_.begin(), from.commands_.end(), begin,
                             [](int v, const Command& c) { return v < c.first; });
  if (it != from.commands_.begin()) --it;
  for (; it != from.commands_.end() && it->first < end; ++it) {
    const Command& fc = *it;
    const int a = std::max(fc.first, begin), b = std::min(fc.first + fc.count, end);
    if (a >= b) continue;
    // The copied texture and clip stay set afterwards, so the caller sets its own before drawing
    // on. The alpha flag is already in the copied vertices.
    texture_ = fc.texture;
    clipped_ = fc.clipped;
    clip_ = fc.clip;
    Command& c = Current();
    vertices_.insert(vertices_.end(), from.vertices_.begin() + a, from.vertices_.begin() + b);
    c.count += b - a;
  }
}

// inBuffer_ is kept on purpose: Submit compares the new parts with it.
void UiBatch::Begin(int width, int height) {
  width_ = width;
  height_ = height;
  parts_.clear();
  drawCalls_ = 0;
  uploaded_ = 0;
}

void UiBatch::Add(const UiMesh& mesh) {
  const std::size_t first = parts_.empty() ? 0 : parts_.back().first + parts_.back().count;
  parts_.push_back({&mesh, mesh.version(), first, mesh.vertices().size()});
}

std::size_t UiBatch::vertexCount() const { return parts_.empty() ? 0 : parts_.back().first + parts_.back().count; }

void UiBatch::Submit() {
  const std::size_t total = vertexCount();
  if (total == 0) return;
  glUseProgram(program_);
  glUniform2f(viewportLocation_, static_cast<float>(width_), static_cast<float>(height_));
  glUniform1i(textureLocation_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const std::size_t bytes = total * sizeof(UiVertex);
  // glBufferData drops the old contents, so inBuffer_ is emptied and every part is sent again.
  // Doubling leaves room to grow before the next reallocation.
  if (bytes > vboCapacity_) {
    vboCapacity_ = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboCapacity_), nullptr, GL_STREAM_DRAW);
    inBuffer_.clear();
  }
  // A mesh the buffer already holds at the same place is not sent again.
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    const Part& p = parts_[i];
    // Compared by position in the list: when a mesh grows, those after it move and are sent again
    // too.
    if (i < inBuffer_.size() && inBuffer_[i] == p) continue;
    if (p.count > 0)
      glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(p.first * sizeof(UiVertex)),
                      static_cast<GLsizeiptr>(p.count * sizeof(UiVertex)), p.mesh->vertices().data());
    uploaded_ += p.count;
  }
  inBuffer_ = parts_;
  commands_.clear();
  for (const Part& p : parts_)
    for (const UiMesh::Command& c : p.mesh->commands()) {
      if (c.count == 0) continue;
      UiMesh::Command at = c;
      // From mesh to buffer positions: a command at 6 in a mesh placed at 12 starts at 18.
      at.first += static_cast<int>(p.first);
      UiMesh::Command* last = commands_.empty() ? nullptr : &commands_.back();
      if (last && last->texture == at.texture && last->clipped == at.clipped &&
          (!at.clipped || last->clip == at.clip) && last->first + last->count == at.first)
        last->count += at.count;
      else
        commands_.push_back(at);
    }
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 leaves 0.5 + 0.5 * 0.5 =
  // 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (const UiMesh::Command& c : commands_) {
    if (c.clipped) {
      glEnable(GL_SCISSOR_TEST);
      // GL rejects a negative scissor size, hence the clamp to 0, which hides everything.
      glScissor(c.clip.x, c.clip.y, std::max(0, c.clip.width), std::max(0, c.clip.height));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, c.texture);
    glDrawArrays(GL_TRIANGLES, c.first, c.count);
    ++drawCalls_;
  }
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  glUseProgram(0);
}

}  // namespace engine
