// Win32 layer: the SDL window behind a window handle, for the device.
#pragma once

#include "win32/types.h"

struct SDL_Window;

extern "C" {

// The SDL window of a live top-level window, or null (no such window, a
// child window, or one already destroyed).
SDL_Window* ZekWindowFromHandle(HWND window);

// DestroyWindow hides a window and invalidates its handle at once; its SDL
// window, which may carry a GL context, stays until every holder has let go.
void ZekHoldSdlWindow(SDL_Window* window);
void ZekReleaseSdlWindow(SDL_Window* window);

}  // extern "C"
