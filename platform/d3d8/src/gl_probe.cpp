/*
 * Fills the limits step by step, so a failure on the way returns what is known so far: without a
 * window or a context only `probed` is set and the other fields keep their defaults.
 */
#include "gl_probe.h"

#include <SDL.h>

#include "gl.h"
#include "gl_context.h"

namespace zek::d3d8 {

BackendLimits ProbeGlLimits() {
  BackendLimits limits;
  limits.probed = true;
  SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
  SDL_GLContext previousContext = SDL_GL_GetCurrentContext();
  // SDL reads these attributes while it creates the window and the context, so they have to be set
  // before either.
  RequestCoreContextAttributes();
  SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) return limits;
  if (SDL_GLContext context = SDL_GL_CreateContext(window)) {
    if (const GLubyte* renderer = glGetString(GL_RENDERER)) limits.renderer = reinterpret_cast<const char*>(renderer);
    if (const GLubyte* version = glGetString(GL_VERSION)) limits.version = reinterpret_cast<const char*>(version);
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    if (size > 0) limits.maxTextureSize = static_cast<DWORD>(size);
    SDL_GL_MakeCurrent(window, nullptr);
    SDL_GL_DeleteContext(context);
  }
  SDL_DestroyWindow(window);
  // Creating the probe's context made it current, so the caller's has to be put back.
  if (previousContext) SDL_GL_MakeCurrent(previousWindow, previousContext);
  return limits;
}

}  // namespace zek::d3d8
