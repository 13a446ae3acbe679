#include <cstdio>
#include <string>
#include <utility>
#include <vector>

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

// The driver's words for the errors since the last check, which prints them
// with its own place: each error is printed once, naming both the OpenGL
// call and the backend's step.
thread_local std::vector<std::string> t_driverErrors;

void GLAPIENTRY KeepDebugMessage(GLenum, GLenum type, GLuint, GLenum, GLsizei, const GLchar* message,
                                 const void*) {
  if (type == GL_DEBUG_TYPE_ERROR) t_driverErrors.push_back(std::string("OpenGL: ") + message);
}

}  // namespace

void ReportGlErrors(const char* function, const char* step, const char* file, int line) {
  std::vector<std::string> errors = std::exchange(t_driverErrors, {});
  const bool driverSaid = !errors.empty();
  // The error flags are cleared either way; they name the errors only when
  // the driver said nothing.
  for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
    if (!driverSaid) errors.emplace_back(GlErrorName(error));
  }
  for (const std::string& error : errors) {
    std::fprintf(stderr, "d3d8: %s (in %s after %s, %s:%d)\n", error.c_str(), function, step, file, line);
  }
}

void ReportGlDebugMessages() {
  if (!epoxy_has_gl_extension("GL_KHR_debug")) return;
  glEnable(GL_DEBUG_OUTPUT);
  glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);  // kept inside the failing call, on its thread
  glDebugMessageCallback(KeepDebugMessage, nullptr);
}

}  // namespace zek::d3d8
