/*
 * Compiles a vertex and a fragment shader, links them into one program and logs GL's message for
 * each step that fails. A failure does not stop the sequence, so the caller gets a program id
 * either way and learns of the error from the log.
 */
#include "engine/desktop/gl_program.h"

#include <string>

#include <epoxy/gl.h>

#include "engine/core/log.h"

namespace engine {

namespace {

unsigned Compile(GLenum type, const char* source, const char* what) {
  const unsigned s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::Error(std::string(what) + " shader did not compile: " + log);
  }
  return s;
}

}  // namespace

unsigned LinkGlProgram(const char* vertexSource, const char* fragmentSource, const char* what) {
  const unsigned vs = Compile(GL_VERTEX_SHADER, vertexSource, what);
  const unsigned fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, what);
  const unsigned p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    Log::Error(std::string(what) + " shaders did not link: " + log);
  }
  // GL only marks an attached shader for deletion, so the linked program stays usable and the
  // shaders go when it does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  return p;
}

}  // namespace engine
