// The OpenGL backend's presentation: the window's mode and swap interval,
// and the back buffer's copy to the window, scaled to fit with black bars.
#include <SDL.h>

#include "gl_backend.h"
#include "letterbox.h"
#include "window_manager.h"

namespace zek::d3d8 {

void GlBackend::WindowSize(UINT& width, UINT& height) const {
  int w = 0, h = 0;
  SDL_GetWindowSize(context_.window(), &w, &h);
  width = static_cast<UINT>(w);
  height = static_cast<UINT>(h);
}

void GlBackend::ApplyPresentation(bool windowed, bool vsync) {
  SDL_Window* window = context_.window();
  if (windowed) {
    SDL_SetWindowFullscreen(window, 0);
  } else {
    // Cover the display in any case: a window manager makes the window full
    // screen on request; without one (a bare X server) only the bounds do,
    // and the request would only wait for an answer.
    const int display = SDL_GetWindowDisplayIndex(window);
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) == 0) {
      SDL_SetWindowBordered(window, SDL_FALSE);
      SDL_SetWindowPosition(window, bounds.x, bounds.y);
      SDL_SetWindowSize(window, bounds.w, bounds.h);
    }
    if (WindowManagerRuns(window)) SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  context_.SetSwapInterval(vsync);
}

void GlBackend::Present(const SurfaceStorage& backBuffer) {
  if (!BindTarget(backBuffer, nullptr)) return;
  SDL_Window* window = context_.window();
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(window, &width, &height);
  const PixelRect r = Letterbox(static_cast<int>(backBuffer.width), static_cast<int>(backBuffer.height), width, height);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  shadow_.framebuffer = ~0u;
  shadow_.SetScissor(false);
  RasterState masks = shadow_.raster;
  masks.colorMask = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
  shadow_.Apply(masks);
  if (r.width != width || r.height != height) {  // black bars
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  const bool same = r.width == static_cast<int>(backBuffer.width) && r.height == static_cast<int>(backBuffer.height);
  // The back buffer is stored top-down, the window bottom-up: flip.
  glBlitFramebuffer(0, 0, static_cast<GLint>(backBuffer.width), static_cast<GLint>(backBuffer.height), r.x,
                    r.y + r.height, r.x + r.width, r.y, GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
  ZEK_GL_CHECK("present");
  SDL_GL_SwapWindow(window);
}

}  // namespace zek::d3d8
