// Shows finished frames from a thread of its own. The drawing thread copies
// the back buffer into one of two present textures, fences the copy and goes
// on with the next frame, while this thread waits for the copy, blits it into
// the window and swaps. The rasteriser works on a frame while the next one is
// recorded; a frame reaches the screen about one frame later than it would
// have been shown by waiting.
#pragma once

#include <SDL.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "gl.h"

namespace zek::d3d8 {

class GlPresenter {
 public:
  // With the device's context current on `window`; null when no context
  // sharing its objects can be made.
  static std::unique_ptr<GlPresenter> Create(SDL_Window* window);
  // Shows what was handed over, stops the thread; with the device's context
  // current, or without one when OpenGL is gone (then nothing is deleted).
  ~GlPresenter();
  GlPresenter(const GlPresenter&) = delete;
  GlPresenter& operator=(const GlPresenter&) = delete;

  // With the device's context current: copies the picture of `framebuffer`
  // (width x height, top-down) into a free present texture and hands it over.
  // Leaves the device's draw and read framebuffer bindings changed.
  void Submit(GLuint framebuffer, GLsizei width, GLsizei height);
  // Returns once every frame handed over is on screen.
  void Finish();
  // Applied by the thread before its next swap.
  void SetSwapInterval(bool vsync);
  // How long the last frames took from Submit to the end of their swap.
  double LatencySeconds() const { return latency_.load(); }

 private:
  static constexpr std::size_t kTextures = 2;
  struct Frame {
    std::size_t slot;
    GLsync fence;
    GLsizei width, height;
    double submitted;  // seconds on SDL's performance counter
  };

  GlPresenter(SDL_Window* window, SDL_GLContext context);
  void Resize(GLsizei width, GLsizei height);
  void Run();
  void Show(const Frame& frame, std::array<GLuint, kTextures>& framebuffers);

  SDL_Window* window_;
  SDL_GLContext context_;  // the thread's
  GLsizei width_ = 0, height_ = 0;
  std::array<GLuint, kTextures> textures_{}, framebuffers_{};  // the device context's
  std::size_t next_ = 0;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<Frame> queued_;
  std::array<bool, kTextures> busy_{};
  std::optional<bool> vsync_;
  bool stop_ = false;
  std::atomic<double> latency_{0.0};
  std::thread thread_;
};

// llvmpipe's flush of one context reads the queued work of the others
// without holding off their threads: the present thread's OpenGL calls and
// the drawing thread's never overlap. Each holds this lock around its calls,
// never while it waits for the other.
std::unique_lock<std::mutex> LockOpenGlCalls();

// Blits a top-down picture of `framebuffer` into the window's framebuffer,
// scaled to fit with black bars, on the current context; scissor off and
// every colour channel writable.
void BlitToWindow(SDL_Window* window, GLuint framebuffer, GLsizei width, GLsizei height);

}  // namespace zek::d3d8
