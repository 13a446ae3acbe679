// The device's side of the Present hook (include/d3d8/present_hook.h).
#pragma once

#include "backend.h"

namespace zek::d3d8 {

// Hands the back buffer to the installed hook, if any.
void CallPresentHook(Backend& backend, const SurfaceStorage& backBuffer);
// Whether a hook is installed, and whether it reads the pixels back.
bool PresentHookInstalled();
bool PresentHookReadsPixels();

}  // namespace zek::d3d8
