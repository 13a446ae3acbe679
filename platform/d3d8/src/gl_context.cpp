/*
 * Makes, switches to and tears down an OpenGL 3.3 core context tied to an SDL window. Both ways of
 * making one set SDL's attributes first, since SDL reads them when the context is created. A
 * GlContext owns its context and a hold on its window: moving empties the source, and Destroy
 * gives both up. A context from CreateSharedContext has no such owner and is the caller's to
 * delete.
 */
#include "gl_context.h"

#include <win32/sdl_window.h>

#include <utility>

namespace zek::d3d8 {

void RequestCoreContextAttributes() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  // The device draws into targets of its own and the window only receives
  // finished frames: a depth-stencil buffer there would be memory for nothing.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
#if defined(ZEK_GL_CHECKS)
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_DEBUG_FLAG);
#endif
}

SDL_GLContext CreateSharedContext(SDL_Window* window) {
  SDL_GLContext current = SDL_GL_GetCurrentContext();
  RequestCoreContextAttributes();
  SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
  SDL_GLContext context = SDL_GL_CreateContext(window);
  // SDL keeps attributes until they are set again, so without this reset the next context made
  // would share objects too.
  SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
  SDL_GL_MakeCurrent(window, current);  // creating made the new one current
  return context;
}

bool GlContext::Create(SDL_Window* window, GlContext& out, std::string& error) {
  RequestCoreContextAttributes();
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
    return false;
  }
  // Done only once the new context exists: after a failure above, out still has its old context
  // and window.
  out.Destroy();
  ZekHoldSdlWindow(window);
  out.window_ = window;
  out.context_ = context;
  return true;
}

GlContext::~GlContext() { Destroy(); }

GlContext::GlContext(GlContext&& other) noexcept
    : window_(std::exchange(other.window_, nullptr)), context_(std::exchange(other.context_, nullptr)) {}

GlContext& GlContext::operator=(GlContext&& other) noexcept {
  // Without this test, moving an object onto itself would delete the context it is meant to keep.
  if (this != &other) {
    Destroy();
    window_ = std::exchange(other.window_, nullptr);
    context_ = std::exchange(other.context_, nullptr);
  }
  return *this;
}

bool GlContext::Usable() const { return context_ && SDL_WasInit(SDL_INIT_VIDEO) != 0; }

bool GlContext::MakeCurrent() const {
  if (!Usable()) return false;
  if (SDL_GL_GetCurrentContext() == context_) return true;
  return SDL_GL_MakeCurrent(window_, context_) == 0;
}

void GlContext::SetSwapInterval(bool vsync) const {
  if (!MakeCurrent()) return;
  if (!vsync) {
    SDL_GL_SetSwapInterval(0);
  } else if (SDL_GL_SetSwapInterval(-1) != 0) {  // adaptive where the driver offers it
    SDL_GL_SetSwapInterval(1);
  }
}

void GlContext::Destroy() {
  if (!context_) return;
  if (Usable()) {
    // Unbinds only its own context; a different one that is current stays current.
    if (SDL_GL_GetCurrentContext() == context_) SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(context_);
    ZekReleaseSdlWindow(window_);
  }
  context_ = nullptr;
  window_ = nullptr;
}

}  // namespace zek::d3d8
