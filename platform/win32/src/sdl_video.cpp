#include "sdl_video.h"

#include <SDL2/SDL.h>

namespace zek::win32 {

bool EnsureSdlVideo() {
  static bool started = false;
  if (started) return true;
  // A demo keeps the screen awake; a closed window is the program's business,
  // not a reason for SDL to report quitting.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  SDL_DisableScreenSaver();
  started = true;
  return true;
}

}  // namespace zek::win32
