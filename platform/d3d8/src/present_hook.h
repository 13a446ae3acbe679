// The device's side of the Present hook (include/d3d8/present_hook.h).
#pragma once

#include "gl_backend.h"

namespace zek::d3d8 {

// Hands the back buffer to the installed hook, if any.
void CallPresentHook(GlBackend& backend, const GlSurface& backBuffer);

}  // namespace zek::d3d8
