// OpenGL entry points (libepoxy) and the debug-only error check: in debug
// builds ZEK_GL_CHECK names the step and the OpenGL error after each group
// of calls; release builds compile it away.
#pragma once

#include <epoxy/gl.h>

namespace zek::d3d8 {
void ReportGlErrors(const char* step, const char* file, int line);
}

#if defined(ZEK_GL_CHECKS)
#define ZEK_GL_CHECK(step) ::zek::d3d8::ReportGlErrors(step, __FILE__, __LINE__)
#else
#define ZEK_GL_CHECK(step) ((void)0)
#endif
