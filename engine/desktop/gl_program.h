#pragma once
// Builds a GL program from the sources of a vertex and a fragment shader. A shader that
// does not compile or a program that does not link is logged with GL's message and the
// `what` it belongs to ("UI", "3D"); the program id is still returned (it draws nothing).
// Needs a current GL context; main loop only.
namespace engine {

unsigned LinkGlProgram(const char* vertexSource, const char* fragmentSource, const char* what);

}  // namespace engine
