#include "gl_presenter.h"

#include <utility>

#include <d3d8/present_hook.h>
#include <d3d8/present_latency.h>

#include "gl_context.h"
#include "present_hook.h"
#include "letterbox.h"

namespace zek::d3d8 {

namespace {

double Now() { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

// The presenter of the open device, for the calls beyond Direct3D.
std::mutex g_liveMutex;
GlPresenter* g_live = nullptr;

std::mutex g_openGlCalls;

}  // namespace

std::unique_lock<std::mutex> LockOpenGlCalls() { return std::unique_lock(g_openGlCalls); }

std::unique_ptr<GlPresenter> GlPresenter::Create(SDL_Window* window) {
  SDL_GLContext context = CreateSharedContext(window);
  if (!context) return nullptr;
  return std::unique_ptr<GlPresenter>(new GlPresenter(window, context));
}

GlPresenter::GlPresenter(SDL_Window* window, SDL_GLContext context)
    : window_(window), context_(context), thread_([this] { Run(); }) {
  std::lock_guard lock(g_liveMutex);
  g_live = this;
}

GlPresenter::~GlPresenter() {
  {
    std::lock_guard lock(g_liveMutex);
    if (g_live == this) g_live = nullptr;
  }
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  const auto calls = LockOpenGlCalls();
  if (framebuffers_[0]) {
    glDeleteFramebuffers(GLsizei(kTextures), framebuffers_.data());
    glDeleteTextures(GLsizei(kTextures), textures_.data());
  }
  SDL_GL_DeleteContext(context_);
}

void GlPresenter::Resize(GLsizei width, GLsizei height) {
  Finish();
  const auto calls = LockOpenGlCalls();
  // The device keeps a record of its texture bindings: leave them as found.
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  if (!framebuffers_[0]) {
    glGenTextures(GLsizei(kTextures), textures_.data());
    glGenFramebuffers(GLsizei(kTextures), framebuffers_.data());
  }
  for (std::size_t i = 0; i < kTextures; ++i) {
    glBindTexture(GL_TEXTURE_2D, textures_[i]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffers_[i]);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures_[i], 0);
  }
  glBindTexture(GL_TEXTURE_2D, GLuint(bound));
  width_ = width;
  height_ = height;
}

void GlPresenter::Submit(GLuint framebuffer, GLsizei width, GLsizei height) {
  if (width != width_ || height != height_) Resize(width, height);
  const std::size_t slot = next_;
  next_ = (next_ + 1) % kTextures;
  {
    // The thread may still be showing what this texture held.
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !busy_[slot]; });
  }
  GLsync fence = nullptr;
  {
    const auto calls = LockOpenGlCalls();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffers_[slot]);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();  // the fence must be on its way before another context waits for it
  }
  {
    std::unique_lock lock(mutex_);
    // One frame waits at most; a newer one waits behind it.
    changed_.wait(lock, [&] { return !queued_; });
    busy_[slot] = true;
    queued_ = Frame{slot, fence, width, height, Now()};
  }
  changed_.notify_all();
}

void GlPresenter::Finish() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] {
    if (queued_) return false;
    for (bool busy : busy_) {
      if (busy) return false;
    }
    return true;
  });
}

void GlPresenter::SetSwapInterval(bool vsync) {
  {
    std::lock_guard lock(mutex_);
    vsync_ = vsync;
  }
  changed_.notify_all();
}

void GlPresenter::Run() {
  // Framebuffer objects are not shared between contexts: the thread has its
  // own over the shared present textures.
  std::array<GLuint, kTextures> framebuffers{};
  {
    const auto calls = LockOpenGlCalls();
    SDL_GL_MakeCurrent(window_, context_);
    glGenFramebuffers(GLsizei(kTextures), framebuffers.data());
  }
  GLuint attached = 0;  // the texture the framebuffers were made for, by slot 0
  for (;;) {
    Frame frame{};
    std::optional<bool> vsync;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return stop_ || queued_ || vsync_; });
      vsync = std::exchange(vsync_, std::nullopt);
      if (!queued_ && stop_) break;
      if (queued_) frame = *queued_;
    }
    if (vsync) {
      const auto calls = LockOpenGlCalls();
      if (!*vsync) {
        SDL_GL_SetSwapInterval(0);
      } else if (SDL_GL_SetSwapInterval(-1) != 0) {  // adaptive where the driver offers it
        SDL_GL_SetSwapInterval(1);
      }
    }
    if (!frame.fence) continue;
    if (attached != textures_[0]) {
      const auto calls = LockOpenGlCalls();
      // The textures were made (or remade at a new size) since last time.
      for (std::size_t i = 0; i < kTextures; ++i) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffers[i]);
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures_[i], 0);
      }
      attached = textures_[0];
    }
    {
      std::lock_guard lock(mutex_);
      queued_.reset();  // taken: the next frame may queue while this one is shown
    }
    changed_.notify_all();
    Show(frame, framebuffers);
    const double latency = Now() - frame.submitted;
    {
      std::lock_guard lock(mutex_);
      busy_[frame.slot] = false;
      latency_ = latency_ * 0.75 + latency * 0.25;
    }
    changed_.notify_all();
  }
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
    const auto calls = LockOpenGlCalls();
    glDeleteFramebuffers(GLsizei(kTextures), framebuffers.data());
    SDL_GL_MakeCurrent(window_, nullptr);
  }
  // SDL keeps the current context of a thread in thread-local data, which it
  // frees by itself only for threads it started.
  SDL_TLSCleanup();
}

void GlPresenter::Show(const Frame& frame, std::array<GLuint, kTextures>& framebuffers) {
  glClientWaitSync(frame.fence, 0, GL_TIMEOUT_IGNORED);
  const auto calls = LockOpenGlCalls();
  glDeleteSync(frame.fence);
  BlitToWindow(window_, framebuffers[frame.slot], frame.width, frame.height);
  SDL_GL_SwapWindow(window_);
}

void BlitToWindow(SDL_Window* window, GLuint framebuffer, GLsizei width, GLsizei height) {
  int windowWidth = 0, windowHeight = 0;
  SDL_GL_GetDrawableSize(window, &windowWidth, &windowHeight);
  const PixelRect r = Letterbox(int(width), int(height), windowWidth, windowHeight);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  if (r.width != windowWidth || r.height != windowHeight) {  // black bars
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  const bool same = r.width == int(width) && r.height == int(height);
  // The frame is stored top-down, the window bottom-up: flip.
  glBlitFramebuffer(0, 0, width, height, r.x, r.y + r.height, r.x + r.width, r.y, GL_COLOR_BUFFER_BIT,
                    same ? GL_NEAREST : GL_LINEAR);
}

}  // namespace zek::d3d8

extern "C" void ZekFinishPresents() {
  std::lock_guard lock(zek::d3d8::g_liveMutex);
  if (zek::d3d8::g_live) zek::d3d8::g_live->Finish();
}

extern "C" DWORD ZekPresentLatencyMs() {
  std::lock_guard lock(zek::d3d8::g_liveMutex);
  if (!zek::d3d8::g_live || zek::d3d8::PresentHookInstalled()) return 0;
  return static_cast<DWORD>(zek::d3d8::g_live->LatencySeconds() * 1000.0 + 0.5);
}
