// What the OpenGL driver offers, asked before any device exists.
#pragma once

#include "backend_limits.h"

namespace zek::d3d8 {

// Reads the renderer and limits from a throw-away context on a hidden
// window, leaving whatever context was current as it was.
BackendLimits ProbeGlLimits();

}  // namespace zek::d3d8
