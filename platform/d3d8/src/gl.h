// OpenGL entry points (libepoxy) and the debug-only error checks. In debug
// builds the context is a debug context whose driver messages (which name
// the OpenGL call that failed) are printed as they happen, and ZEK_GL_CHECK
// names the backend function, the step and the OpenGL error after each group
// of calls; release builds compile both away.
#pragma once

#include <epoxy/gl.h>

namespace zek::d3d8 {
void ReportGlErrors(const char* function, const char* step, const char* file, int line);
// Prints the driver's messages about errors on the current context.
void ReportGlDebugMessages();
}  // namespace zek::d3d8

#if defined(ZEK_GL_CHECKS)
#define ZEK_GL_CHECK(step) ::zek::d3d8::ReportGlErrors(__func__, step, __FILE__, __LINE__)
#else
#define ZEK_GL_CHECK(step) ((void)0)
#endif
