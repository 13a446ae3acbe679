// The OpenGL backend's presentation: the window's mode and swap interval,
// and the back buffer's way to the window, scaled to fit with black bars:
// through the present thread, or straight when a hook reads frames back.
#include <SDL.h>

#include "gl_backend.h"
#include "gl_presenter.h"
#include "present_hook.h"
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
  // The window changes only between frames on screen.
  if (presenter_) presenter_->Finish();
  const auto calls = LockOpenGlCalls();
  vsync_ = vsync;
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
  if (presenter_) presenter_->SetSwapInterval(vsync);
}

void GlBackend::Present(const SurfaceStorage& backBuffer) {
  GLuint source = 0;
  {
    const auto calls = LockOpenGlCalls();
    if (!BindTarget(backBuffer, nullptr)) return;
    source = draws_->shadow.framebuffer;
    draws_->shadow.framebuffer = ~0u;
    draws_->shadow.SetScissor(false);
    RasterState masks = draws_->shadow.raster;
    masks.colorMask = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    draws_->shadow.Apply(masks);
  }
  const auto width = static_cast<GLsizei>(backBuffer.width), height = static_cast<GLsizei>(backBuffer.height);
  // A hook that reads every frame back waits for it anyway: frames go to
  // the window in step with it.
  if (!PresentHookReadsPixels()) {
    if (!presenter_ && !presenterFailed_) {
      presenter_ = GlPresenter::Create(context_.window());
      presenterFailed_ = !presenter_;
      if (presenter_) presenter_->SetSwapInterval(vsync_);
    }
    if (presenter_) {
      presenter_->Submit(source, width, height);
      ZEK_GL_CHECK("present");
      return;
    }
  }
  if (presenter_) presenter_->Finish();
  const auto calls = LockOpenGlCalls();
  BlitToWindow(context_.window(), source, width, height);
  ZEK_GL_CHECK("present");
  SDL_GL_SwapWindow(context_.window());
}

}  // namespace zek::d3d8
