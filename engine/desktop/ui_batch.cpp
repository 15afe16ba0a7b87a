#include "engine/desktop/ui_batch.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include <epoxy/gl.h>

#include "engine/desktop/gl_program.h"

namespace engine {

namespace {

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
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, u)));
  glEnableVertexAttribArray(2);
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

void UiBatch::Begin(int width, int height) {
  width_ = width;
  height_ = height;
  vertices_.clear();
  commands_.clear();
  texture_ = 0;
  clipped_ = false;
  drawCalls_ = 0;
}

void UiBatch::SetTexture(unsigned texture, bool alphaOnly) {
  texture_ = texture;
  alphaOnly_ = alphaOnly;
}

void UiBatch::SetClip(const PixelRect* clip) {
  clipped_ = clip != nullptr;
  if (clip) clip_ = *clip;
}

UiBatch::Command& UiBatch::Current() {
  if (commands_.empty() || commands_.back().texture != texture_ || commands_.back().clipped != clipped_ ||
      (clipped_ && !(commands_.back().clip == clip_)))
    commands_.push_back({texture_, clipped_, clip_, static_cast<int>(vertices_.size()), 0});
  return commands_.back();
}

void UiBatch::Push(const Vector2& p, const Vector2& uv, Color32 c) {
  vertices_.push_back({p.x, p.y, uv.x, uv.y, c.r, c.g, c.b, c.a, alphaOnly_ ? 1.0f : 0.0f});
}

void UiBatch::Quad(const Vector2 p[4], const Vector2 uv[4], Color32 color) {
  Command& c = Current();
  for (int i : {0, 1, 2, 0, 2, 3}) Push(p[i], uv[i], color);
  c.count += 6;
}

void UiBatch::Triangle(const Vector2 p[3], const Vector2 uv[3], Color32 color) {
  Command& c = Current();
  for (int i = 0; i < 3; ++i) Push(p[i], uv[i], color);
  c.count += 3;
}

void UiBatch::Submit() {
  if (vertices_.empty()) return;
  glUseProgram(program_);
  glUniform2f(viewportLocation_, static_cast<float>(width_), static_cast<float>(height_));
  glUniform1i(glGetUniformLocation(program_, "uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const std::size_t bytes = vertices_.size() * sizeof(UiVertex);
  if (bytes > vboCapacity_) {
    vboCapacity_ = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboCapacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (const Command& c : commands_) {
    if (c.count == 0) continue;
    if (c.clipped) {
      glEnable(GL_SCISSOR_TEST);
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
