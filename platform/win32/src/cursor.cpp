// The mouse cursor's display counter: shown while it is zero or more.
#include <SDL2/SDL.h>

#include "win32/window.h"

extern "C" int ShowCursor(BOOL show) {
  static int displayCount = 0;
  displayCount += show ? 1 : -1;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(displayCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
  return displayCount;
}
