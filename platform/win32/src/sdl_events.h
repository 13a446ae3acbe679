// Turning SDL's events into window messages.
#pragma once

#include <vector>

#include "win32/window.h"

union SDL_Event;

namespace zek::win32 {

// Appends the messages an SDL event stands for (none for events of windows
// the layer does not know). A quit request closes every top-level window,
// or posts the quit message when there is none.
void TranslateSdlEvent(const SDL_Event& event, DWORD time, std::vector<MSG>& out);

// The virtual key of an SDL key code, 0 for keys without one.
WPARAM VirtualKeyFromSdl(int sdlKeycode);

}  // namespace zek::win32
