// Whether a window manager looks after a window's display.
#pragma once

#include <SDL2/SDL.h>

namespace zek::d3d8 {

// True unless the window is on an X server that no window manager runs on.
// There a request for full screen waits for an answer that never comes, and
// a borderless window over the display's bounds is already full screen.
bool WindowManagerRuns(SDL_Window* window);

}  // namespace zek::d3d8
