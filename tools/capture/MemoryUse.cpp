/*
 * Collects the memory figures of a run from /proc and sets them beside a reference taken in a
 * child process. MeasureMemoryUse reads this process's own values, then BarePeakMiB starts the
 * same executable with --bare-opengl and reads its standard output through a pipe. In that child
 * RunBareOpenGl draws its triangle and prints its peak, so its output format and the text
 * BarePeakMiB searches for must change together. A reference that fails leaves bareMiB empty, and
 * PrintMemoryUse then leaves out the comparison.
 */
#include "tools/capture/MemoryUse.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

extern char** environ;

namespace capture {
namespace {

// A "<key>: <n> kB" line of a /proc file, in kB; 0 when absent.
double ProcKb(const char* path, const char* key) {
  // A file that cannot be opened gives no lines and so ends in the 0 below. The colon in the
  // prefix keeps a key from matching a longer one that starts alike, and strtod skips the padding
  // and stops at the unit.
  std::ifstream in(path);
  const std::string prefix = std::string(key) + ":";
  for (std::string line; std::getline(in, line);) {
    if (line.compare(0, prefix.size(), prefix) == 0) return std::strtod(line.c_str() + prefix.size(), nullptr);
  }
  return 0;
}

std::optional<double> BarePeakMiB() {
  int out[2];
  if (pipe(out) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  char self[] = "/proc/self/exe";
  char flag[] = "--bare-opengl";
  char* argv[] = {self, flag, nullptr};
  pid_t child = 0;
  const int spawned = posix_spawn(&child, self, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its write end before reading: while any copy is open, read never reports
  // the end of the stream and the loop would hang.
  close(out[1]);
  std::string text;
  char buffer[256];
  // Reads to the end before waiting, so the child cannot block on a full pipe while the parent
  // waits for it.
  for (ssize_t n; spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, std::size_t(n));
  close(out[0]);
  int status = 0;
  if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return std::nullopt;
  }
  const std::size_t at = text.find("peak ");
  if (at == std::string::npos) return std::nullopt;
  // Skips the five characters of "peak ": "peak 51200 kB" gives 51200 / 1024 = 50 MiB.
  return std::strtod(text.c_str() + at + 5, nullptr) / 1024.0;
}

constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 position;
void main() { gl_Position = vec4(position, 0.0, 1.0); })";
constexpr const char* kFragmentShader = R"(#version 330 core
out vec4 colour;
void main() { colour = vec4(1.0, 0.5, 0.0, 1.0); })";

GLuint Shader(GLenum type, const char* text) {
  const GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  return shader;
}

}  // namespace

MemoryUse MeasureMemoryUse() {
  MemoryUse use;
  use.peakMiB = ProcKb("/proc/self/status", "VmHWM") / 1024.0;
  use.ownMiB = ProcKb("/proc/self/smaps_rollup", "Anonymous") / 1024.0;
  use.bareMiB = BarePeakMiB();
  return use;
}

void PrintMemoryUse(const MemoryUse& use, std::FILE* out) {
  std::fprintf(out, "memory: peak %.0f MiB; own (anonymous) at the end %.0f MiB", use.peakMiB, use.ownMiB);
  if (use.bareMiB) {
    std::fprintf(out, "; a bare SDL2 + OpenGL 3.3 program drawing one triangle here peaks at %.0f MiB, the show %.0f MiB above it",
                 *use.bareMiB, use.peakMiB - *use.bareMiB);
  }
  std::fprintf(out, "\n");
}

int RunBareOpenGl() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  // The 0 by 0 size is not used, since a desktop full-screen window takes the size of the display.
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 0, 0,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_FULLSCREEN_DESKTOP);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    SDL_Quit();
    return 1;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, Shader(GL_VERTEX_SHADER, kVertexShader));
  glAttachShader(program, Shader(GL_FRAGMENT_SHADER, kFragmentShader));
  glLinkProgram(program);
  GLuint array = 0, buffer = 0;
  glGenVertexArrays(1, &array);
  glBindVertexArray(array);
  glGenBuffers(1, &buffer);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  const float triangle[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.0f, 0.5f};
  glBufferData(GL_ARRAY_BUFFER, sizeof triangle, triangle, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glUseProgram(program);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  SDL_GL_SwapWindow(window);
  // Waits until the driver has carried out the drawing, so that the peak read next includes what
  // the frame needed.
  glFinish();
  std::printf("peak %.0f kB\n", ProcKb("/proc/self/status", "VmHWM"));
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

}  // namespace capture
