// Destroying the SDL window of a destroyed window handle, once nobody holds it.
#pragma once

struct SDL_Window;

namespace zek::win32 {

// Hides the window now and destroys it now or when its last holder lets go.
void RetireSdlWindow(SDL_Window* window);

}  // namespace zek::win32
