// The OpenGL 3.3 core context of one device, on its SDL window. The context
// is usable only while SDL's video subsystem is up: objects released after
// that (at exit) are simply forgotten, never deleted on a dead context.
#pragma once

#include <SDL.h>

#include <string>

namespace zek::d3d8 {

class GlContext {
 public:
  // Holds the window (the win32 layer keeps it until every holder lets go).
  static bool Create(SDL_Window* window, GlContext& out, std::string& error);

  GlContext() = default;
  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;
  GlContext(GlContext&& other) noexcept;
  GlContext& operator=(GlContext&& other) noexcept;

  bool Usable() const;
  // Makes the context current if it is not; false when it is not usable.
  bool MakeCurrent() const;
  SDL_Window* window() const { return window_; }
  SDL_GLContext handle() const { return context_; }
  void SetSwapInterval(bool vsync) const;

 private:
  void Destroy();

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
};

// Asks for a 3.3 core context. The pixel format stays as the window was made
// with (the device renders into its own targets; the window only receives
// the finished frame), so that context and window always match.
void RequestCoreContextAttributes();

// A 3.3 core context on `window` sharing the objects of the context current
// on this thread, which stays current; null when none can be had.
SDL_GLContext CreateSharedContext(SDL_Window* window);

}  // namespace zek::d3d8
