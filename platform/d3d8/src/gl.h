// OpenGL entry points (libepoxy) and the debug-only error checks. In debug
// builds ZEK_GL_CHECK prints each OpenGL error once after each group of
// calls, with the backend function and the step; the context is a debug
// context, and where its driver describes an error (naming the OpenGL call
// that failed) the line carries that description. Release builds compile
// both away.
#pragma once

#include <epoxy/gl.h>

namespace zek::d3d8 {
void ReportGlErrors(const char* function, const char* step, const char* file, int line);
// Has the driver describe errors on the current context to ZEK_GL_CHECK.
void ReportGlDebugMessages();
}  // namespace zek::d3d8

#if defined(ZEK_GL_CHECKS)
#define ZEK_GL_CHECK(step) ::zek::d3d8::ReportGlErrors(__func__, step, __FILE__, __LINE__)
#else
#define ZEK_GL_CHECK(step) ((void)0)
#endif
