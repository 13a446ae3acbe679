/*
 * Puts OpenGL errors on stderr by two routes: polling the error flags after a named step, or a
 * callback that the driver runs itself where GL_KHR_debug exists. Both need a current context.
 */
#include <cstdio>

#include "gl.h"

namespace zek::d3d8 {
namespace {

const char* GlErrorName(GLenum error) {
  switch (error) {
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    default: return "unknown OpenGL error";
  }
}

void GLAPIENTRY PrintDebugMessage(GLenum, GLenum type, GLuint, GLenum, GLsizei, const GLchar* message,
                                  const void*) {
  if (type == GL_DEBUG_TYPE_ERROR) std::fprintf(stderr, "d3d8: OpenGL: %s\n", message);
}

}  // namespace

void ReportGlErrors(const char* function, const char* step, const char* file, int line) {
  // Each glGetError call returns and clears one flag, and several may be set; one left behind
  // would be blamed on a later step.
  for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
    std::fprintf(stderr, "d3d8: %s in %s after %s (%s:%d)\n", GlErrorName(error), function, step, file, line);
  }
}

void ReportGlDebugMessages() {
  // Without the extension nothing is installed, and polling remains the way to see errors.
  if (!epoxy_has_gl_extension("GL_KHR_debug")) return;
  glEnable(GL_DEBUG_OUTPUT);
  glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);  // printed inside the failing call, with its name
  glDebugMessageCallback(PrintDebugMessage, nullptr);
}

}  // namespace zek::d3d8
