// Can a frame be recorded while the one before it is still rasterised?
// Draws the same geometry-heavy frame (an indexed grid, trilinear sampling,
// depth, several passes) into off-screen targets and presents it three ways,
// in alternating rounds so that load on the machine hits each alike:
//
//   serial   draw into one target, blit it to the window, swap (the device's
//            present until now)
//   rotate   two targets on one thread: flush, then blit the previous
//            finished target and swap
//   thread   two or three targets; a second thread with a shared context waits for
//            the frame's fence, blits and swaps, while the drawing thread
//            goes on with the next frame
//
// For each: the median frame time, the drawing thread's CPU time per frame,
// and for the thread mode the time from handing a frame over to its swap
// (if the present of frame N queued behind frame N+1's work, that latency
// would hold two frames' rasterising).
//
//   overlap_bench [--size WxH] [--window WxH] [--triangles N] [--passes N]
//                 [--frames N] [--rounds N] [--targets 2|3] [--flush-passes 0|1]
#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tools/capture/GlGrid.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Config {
  int width = 1024, height = 768;
  int windowWidth = 1024, windowHeight = 768;
  int triangles = 40000;
  int passes = 4;
  int frames = 60;
  int rounds = 5;
  int targets = 2;       // in the thread mode, 2 or 3
  bool flushPasses = false;  // flush after every pass, as a change of target does
};

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
  return v[v.size() / 2];
}

constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 position;
uniform float depth;
out vec2 uv;
void main() { uv = position * 2.0; gl_Position = vec4(position * 2.0 - 1.0, depth, 1.0); })";

constexpr const char* kFragmentShader = R"(#version 330 core
uniform sampler2D picture;
in vec2 uv;
out vec4 colour;
void main() { colour = texture(picture, uv) * 0.25; })";

GLuint Compile(GLenum kind, const char* text) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  return shader;
}

// A colour texture with a depth buffer to draw a frame into.
struct Target {
  GLuint colour = 0, depth = 0, framebuffer = 0;
};

// The GL objects of the drawing context.
class Scene {
 public:
  explicit Scene(const Config& c) : config_(c) {
    program_ = glCreateProgram();
    const GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader), fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    depthUniform_ = glGetUniformLocation(program_, "depth");
    BuildGrid();
    BuildPicture();
  }

  Target MakeTarget() const {
    Target t;
    glGenTextures(1, &t.colour);
    glBindTexture(GL_TEXTURE_2D, t.colour);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, config_.width, config_.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, config_.width, config_.height);
    glGenFramebuffers(1, &t.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.colour, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    return t;
  }

  // The frame: every pass draws the whole grid, in slices of a few hundred
  // triangles per call as the show's meshes come.
  void Draw(const Target& t) const {
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glViewport(0, 0, config_.width, config_.height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glUseProgram(program_);
    glBindVertexArray(vertexArray_);
    glBindTexture(GL_TEXTURE_2D, picture_);
    constexpr GLsizei kSlice = 3 * 400;
    for (int p = 0; p < config_.passes; ++p) {
      glUniform1f(depthUniform_, 0.5f - 0.1f * float(p));
      for (GLsizei first = 0; first < indexCount_; first += kSlice) {
        const GLsizei count = std::min(kSlice, indexCount_ - first);
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(std::uintptr_t(first) * sizeof(GLuint)));
      }
      if (config_.flushPasses) glFlush();
    }
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
  }

 private:
  void BuildGrid() {
    // Quads of a square-ish grid: columns * rows * 2 >= triangles.
    int columns = 1;
    while (columns * columns * 2 * 4 / 3 < config_.triangles) ++columns;
    const int rows = std::max(1, (config_.triangles / 2 + columns - 1) / columns);
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    indexCount_ = UploadGrid(columns, rows, buffers[0], buffers[1]);
  }

  void BuildPicture() {
    std::vector<std::uint32_t> texels(256 * 256);
    for (std::size_t i = 0; i < texels.size(); ++i) texels[i] = std::uint32_t(i * 2654435761u);
    glGenTextures(1, &picture_);
    glBindTexture(GL_TEXTURE_2D, picture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  }

  const Config& config_;
  GLuint program_ = 0, vertexArray_ = 0, picture_ = 0;
  GLint depthUniform_ = -1;
  GLsizei indexCount_ = 0;
};

// Blits a target upside down into the window, letterboxed as the device does.
void BlitToWindow(const Config& c, GLuint framebuffer) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glViewport(0, 0, c.windowWidth, c.windowHeight);
  const bool same = c.width == c.windowWidth && c.height == c.windowHeight;
  if (!same) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  const int w = std::min(c.windowWidth, c.windowHeight * c.width / c.height);
  const int h = w * c.height / c.width, x = (c.windowWidth - w) / 2, y = (c.windowHeight - h) / 2;
  glBlitFramebuffer(0, 0, c.width, c.height, x, y + h, x + w, y, GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
}

struct Figures {
  std::vector<double> frame, cpu, latency;
};

// The present thread: takes (target, fence) pairs, waits for the frame,
// blits and swaps, and reports the target free again.
class Presenter {
 public:
  Presenter(const Config& c, SDL_Window* window, SDL_GLContext context)
      : config_(c), window_(window), context_(context), thread_([this] { Run(); }) {}
  ~Presenter() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }

  void Submit(int target, GLuint framebuffer, GLsync fence) {
    std::lock_guard lock(mutex_);
    queue_.push_back({target, framebuffer, fence, Clock::now()});
    busy_.insert(target);
    changed_.notify_all();
  }
  void WaitFree(int target) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !busy_.count(target); });
  }
  void Drain() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return busy_.empty(); });
  }
  std::vector<double> TakeLatencies() {
    std::lock_guard lock(mutex_);
    return std::exchange(latencies_, {});
  }

 private:
  struct Job {
    int target;
    GLuint framebuffer;
    GLsync fence;
    Clock::time_point submitted;
  };

  void Run() {
    SDL_GL_MakeCurrent(window_, context_);
    // Framebuffer objects are not shared: this context makes its own over
    // the shared colour textures.
    std::map<GLuint, GLuint> ours;
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) break;
        job = queue_.front();
        queue_.pop_front();
      }
      glWaitSync(job.fence, 0, GL_TIMEOUT_IGNORED);
      glDeleteSync(job.fence);
      GLuint& fb = ours[job.framebuffer];
      if (!fb) {
        glGenFramebuffers(1, &fb);
        glBindFramebuffer(GL_FRAMEBUFFER, fb);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, job.framebuffer, 0);
      }
      BlitToWindow(config_, fb);
      SDL_GL_SwapWindow(window_);
      const auto done = Clock::now();
      std::lock_guard lock(mutex_);
      latencies_.push_back(Seconds(done - job.submitted));
      busy_.erase(job.target);
      changed_.notify_all();
    }
    for (auto& [texture, fb] : ours) glDeleteFramebuffers(1, &fb);
    SDL_GL_MakeCurrent(window_, nullptr);
  }

  const Config& config_;
  SDL_Window* window_;
  SDL_GLContext context_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> queue_;
  std::set<int> busy_;
  std::vector<double> latencies_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace

int main(int argc, char** argv) {
  Config c;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    const char* value = argv[i + 1];
    if (name == "--size") std::sscanf(value, "%dx%d", &c.width, &c.height);
    else if (name == "--window") std::sscanf(value, "%dx%d", &c.windowWidth, &c.windowHeight);
    else if (name == "--triangles") c.triangles = std::atoi(value);
    else if (name == "--passes") c.passes = std::atoi(value);
    else if (name == "--frames") c.frames = std::atoi(value);
    else if (name == "--rounds") c.rounds = std::atoi(value);
    else if (name == "--targets") c.targets = std::clamp(std::atoi(value), 2, 3);
    else if (name == "--flush-passes") c.flushPasses = std::atoi(value) != 0;
    else {
      std::fprintf(stderr, "overlap_bench: unknown option %s\n", name.c_str());
      return 2;
    }
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "overlap_bench: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
  SDL_Window* window = SDL_CreateWindow("overlap", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, c.windowWidth,
                                        c.windowHeight, SDL_WINDOW_OPENGL);
  SDL_GLContext presentContext = window ? SDL_GL_CreateContext(window) : nullptr;
  SDL_GLContext drawContext = presentContext ? SDL_GL_CreateContext(window) : nullptr;  // shares with the first
  if (!drawContext) {
    std::fprintf(stderr, "overlap_bench: no OpenGL 3.3 context: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_MakeCurrent(window, presentContext);
  SDL_GL_SetSwapInterval(0);
  SDL_GL_MakeCurrent(window, drawContext);
  SDL_GL_SetSwapInterval(0);
  const Scene scene(c);
  std::array<Target, 3> targets{scene.MakeTarget(), scene.MakeTarget(), scene.MakeTarget()};

  std::map<std::string, Figures> figures;
  const auto timeFrames = [&](Figures& f, auto&& frame) {
    for (int i = 0; i < c.frames + 3; ++i) {
      const auto start = Clock::now();
      const double cpu = ThreadCpuSeconds();
      frame(i);
      if (i >= 3) {
        f.frame.push_back(Seconds(Clock::now() - start));
        f.cpu.push_back(ThreadCpuSeconds() - cpu);
      }
    }
  };
  for (int round = 0; round < c.rounds; ++round) {
    timeFrames(figures["serial"], [&](int) {
      scene.Draw(targets[0]);
      BlitToWindow(c, targets[0].framebuffer);
      SDL_GL_SwapWindow(window);
    });
    glFinish();
    timeFrames(figures["rotate"], [&](int i) {
      scene.Draw(targets[i % 2]);
      glFlush();
      BlitToWindow(c, targets[(i + 1) % 2].framebuffer);
      SDL_GL_SwapWindow(window);
    });
    glFinish();
    {
      SDL_GL_MakeCurrent(window, nullptr);
      Presenter presenter(c, window, presentContext);
      SDL_GL_MakeCurrent(window, drawContext);
      timeFrames(figures["thread"], [&](int i) {
        const int k = i % c.targets;
        presenter.WaitFree(k);
        scene.Draw(targets[k]);
        GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        glFlush();
        presenter.Submit(k, targets[k].colour, fence);
      });
      presenter.Drain();
      figures["thread"].latency = presenter.TakeLatencies();
    }
    // The rasterising time of one frame alone, for comparison with the latency.
    timeFrames(figures["finish"], [&](int) {
      scene.Draw(targets[0]);
      glFinish();
    });
  }
  std::printf("overlap at %dx%d into a %dx%d window, %d triangles x %d passes%s, %d rounds of %d frames, %d targets\n",
              c.width, c.height, c.windowWidth, c.windowHeight, c.triangles, c.passes,
              c.flushPasses ? " (flushed after each)" : "", c.rounds, c.frames, c.targets);
  std::printf("%-8s %10s %10s %12s %8s\n", "mode", "frame", "main cpu", "hand->swap", "ratio");
  const double serial = Median(figures["serial"].frame);
  for (const char* mode : {"serial", "rotate", "thread", "finish"}) {
    const Figures& f = figures[mode];
    std::printf("%-8s %8.2fms %8.2fms %10.2fms %7.2fx\n", mode, Median(f.frame) * 1e3, Median(f.cpu) * 1e3,
                Median(f.latency) * 1e3, Median(f.frame) / serial);
  }
  SDL_GL_MakeCurrent(window, nullptr);
  SDL_GL_DeleteContext(drawContext);
  SDL_GL_DeleteContext(presentContext);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
