#include "tools/capture/GlFloor.h"

#include <d3d8/present_hook.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/capture/GlGrid.h"
#include "tools/capture/ThreadCpuTime.h"

namespace capture {

namespace {

// Each layer of a frame lies nearer than the one before (`depth`), so that
// every layer passes the depth test as the show's passes do; the picture
// repeats kRepeats times across.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 position;
uniform float depth;
out vec2 uv;
void main() { uv = position * kRepeats; gl_Position = vec4(position * 2.0 - 1.0, depth, 1.0); })";
constexpr const char* kFragmentShader = R"(#version 330 core
uniform sampler2D picture;
uniform float alpha;
in vec2 uv;
out vec4 colour;
void main() { colour = vec4(texture(picture, uv).rgb, alpha); })";

constexpr int kPictureSize = 512;

GLuint Compile(GLenum kind, const std::string& text) {
  const GLuint shader = glCreateShader(kind);
  const char* source = text.c_str();
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

// The floor draws in the device's context (a second context would have
// rasterising threads of its own, which costs a frame more than the work);
// whatever state of the device it changes is read first and put back after,
// so the device's own record of its state stays true.
class SavedState {
 public:
  SavedState() {
    glGetIntegerv(GL_CURRENT_PROGRAM, &program_);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray_);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer_);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture_);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture_);
    glGetIntegerv(GL_SAMPLER_BINDING, &sampler_);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer_);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer_);
    glGetIntegerv(GL_VIEWPORT, viewport_);
    glGetFloatv(GL_DEPTH_RANGE, depthRange_);
    glGetIntegerv(GL_BLEND_SRC_RGB, &blend_[0]);
    glGetIntegerv(GL_BLEND_DST_RGB, &blend_[1]);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &blend_[2]);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &blend_[3]);
    glGetIntegerv(GL_BLEND_EQUATION_RGB, &blend_[4]);
    glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &blend_[5]);
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc_);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrite_);
    glGetBooleanv(GL_COLOR_WRITEMASK, colourMask_);
    glGetIntegerv(GL_POLYGON_MODE, polygonMode_);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour_);
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &clearDepth_);
    for (std::size_t i = 0; i < kSwitches.size(); ++i) enabled_[i] = glIsEnabled(kSwitches[i]);
    // What the floor needs of the state it does not set itself.
    glBindSampler(0, 0);
    glDepthRange(0.0, 1.0);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    for (GLenum s : kSwitches) glDisable(s);
  }
  void Restore() const {
    glUseProgram(GLuint(program_));
    glBindVertexArray(GLuint(vertexArray_));
    glBindBuffer(GL_ARRAY_BUFFER, GLuint(arrayBuffer_));
    glBindTexture(GL_TEXTURE_2D, GLuint(texture_));
    glBindSampler(0, GLuint(sampler_));
    glActiveTexture(GLenum(activeTexture_));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(drawFramebuffer_));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(readFramebuffer_));
    glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    glDepthRange(depthRange_[0], depthRange_[1]);
    glBlendFuncSeparate(GLenum(blend_[0]), GLenum(blend_[1]), GLenum(blend_[2]), GLenum(blend_[3]));
    glBlendEquationSeparate(GLenum(blend_[4]), GLenum(blend_[5]));
    glDepthFunc(GLenum(depthFunc_));
    glDepthMask(depthWrite_);
    glColorMask(colourMask_[0], colourMask_[1], colourMask_[2], colourMask_[3]);
    glPolygonMode(GL_FRONT_AND_BACK, GLenum(polygonMode_[0]));
    glClearColor(clearColour_[0], clearColour_[1], clearColour_[2], clearColour_[3]);
    glClearDepth(clearDepth_);
    for (std::size_t i = 0; i < kSwitches.size(); ++i) (enabled_[i] ? glEnable : glDisable)(kSwitches[i]);
  }

 private:
  static constexpr std::array<GLenum, 6> kSwitches{GL_BLEND,     GL_DEPTH_TEST,          GL_STENCIL_TEST,
                                                   GL_CULL_FACE, GL_POLYGON_OFFSET_FILL, GL_SCISSOR_TEST};
  GLint program_ = 0, vertexArray_ = 0, arrayBuffer_ = 0, activeTexture_ = 0, texture_ = 0, sampler_ = 0;
  GLint drawFramebuffer_ = 0, readFramebuffer_ = 0, viewport_[4] = {}, blend_[6] = {}, depthFunc_ = 0;
  GLint polygonMode_[2] = {GL_FILL, GL_FILL};
  GLfloat depthRange_[2] = {}, clearColour_[4] = {}, clearDepth_ = 1.0f;
  GLboolean depthWrite_ = GL_TRUE, colourMask_[4] = {};
  std::array<GLboolean, kSwitches.size()> enabled_{};
};

}  // namespace

// The GL objects of the floor, in its own context; they go with it.
struct GlFloor::Scene {
  GLuint program = 0, vertexArray = 0, buffers[2] = {}, picture = 0, target = 0, depth = 0, framebuffer = 0;
  GLint depthUniform = -1, alphaUniform = -1;
  int gridTriangles = 0;  // of the grid in the buffers
  GLsizei indexCount = 0;

  explicit Scene(Size size) {
    // About a texel a pixel across, more down: sampling blends two mip
    // levels over much of the frame, as the show's minified textures do.
    const std::string header = "#define kRepeats " + std::to_string(double(size.width) / kPictureSize) + "\n";
    program = glCreateProgram();
    const GLuint vs = Compile(GL_VERTEX_SHADER, InsertAfterVersion(kVertexShader, header));
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    depthUniform = glGetUniformLocation(program, "depth");
    alphaUniform = glGetUniformLocation(program, "alpha");
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(2, buffers);

    std::vector<std::uint32_t> texels(kPictureSize * kPictureSize);
    for (std::size_t i = 0; i < texels.size(); ++i) texels[i] = std::uint32_t(i * 2654435761u);
    glGenTextures(1, &picture);
    glBindTexture(GL_TEXTURE_2D, picture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kPictureSize, kPictureSize, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 texels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

    glGenTextures(1, &target);
    glBindTexture(GL_TEXTURE_2D, target);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.width, size.height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 nullptr);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.width, size.height);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
  }
  ~Scene() {
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &depth);
    glDeleteTextures(1, &target);
    glDeleteTextures(1, &picture);
    glDeleteBuffers(2, buffers);
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteProgram(program);
  }

  static std::string InsertAfterVersion(const std::string& source, const std::string& lines) {
    const std::size_t end = source.find('\n') + 1;
    return source.substr(0, end) + lines + source.substr(end);
  }

  // A full-screen grid of about `triangles` triangles in square-ish cells.
  void BuildGrid(int triangles) {
    if (triangles == gridTriangles) return;
    gridTriangles = triangles;
    const int columns = std::max(1, int(std::lround(std::sqrt(triangles * 2.0 / 3.0))));
    const int rows = std::max(1, (triangles / 2 + columns - 1) / columns);
    glBindVertexArray(vertexArray);
    indexCount = UploadGrid(columns, rows, buffers[0], buffers[1]);
  }

  void Draw(Size size, int layers) const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, size.width, size.height);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program);
    glBindVertexArray(vertexArray);
    glBindTexture(GL_TEXTURE_2D, picture);
    for (int layer = 0; layer < layers; ++layer) {
      // The first layer is opaque, the ones over it blend.
      if (layer == 1) glEnable(GL_BLEND);
      glUniform1f(depthUniform, 0.9f - 1.8f * float(layer) / float(layers));
      glUniform1f(alphaUniform, layer == 0 ? 1.0f : 0.5f);
      glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
  }

  // Into the window as the device presents: scaled to fit with the aspect
  // ratio kept, black bars around, upside down (the target is top-down).
  void Present(Size size, SDL_Window* window) const {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    const bool wider = std::int64_t(width) * size.height > std::int64_t(height) * size.width;
    const int w = wider ? int(std::int64_t(height) * size.width / size.height) : width;
    const int h = wider ? height : int(std::int64_t(width) * size.height / size.width);
    const int x = (width - w) / 2, y = (height - h) / 2;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    if (w != width || h != height) {
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    const bool same = w == size.width && h == size.height;
    glBlitFramebuffer(0, 0, size.width, size.height, x, y + h, x + w, y, GL_COLOR_BUFFER_BIT,
                      same ? GL_NEAREST : GL_LINEAR);
    SDL_GL_SwapWindow(window);
  }
};

GlFloor::GlFloor(Size size) : size_(size), window_(SDL_GL_GetCurrentWindow()), context_(SDL_GL_GetCurrentContext()) {
  if (!window_ || !context_) return;
  const SavedState saved;
  scene_ = std::make_unique<Scene>(size);
  saved.Restore();
}

GlFloor::~GlFloor() {
  // The objects go with the device's context when that has been destroyed.
  if (!scene_ || SDL_GL_GetCurrentContext() != context_) return;
  const SavedState saved;
  scene_.reset();
  saved.Restore();
}

GlFloor::Timing GlFloor::Frame(double triangles, double passes) {
  if (!scene_ || SDL_GL_GetCurrentContext() != context_) return {0.0, 0.0};
  // The show's frames so far are finished and on screen first, so that
  // their work is not counted here and only this thread uses the window.
  ZekFinishPresents();
  glFinish();
  const SavedState saved;
  const int layers = std::max(1, int(std::lround(passes)));
  scene_->BuildGrid(std::max(2, int(std::lround(triangles / layers))));
  const auto start = std::chrono::steady_clock::now();
  const double cpuStart = ThreadCpuSeconds();
  scene_->Draw(size_, layers);
  scene_->Present(size_, window_);
  glFinish();
  const Timing timing{std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                      ThreadCpuSeconds() - cpuStart};
  saved.Restore();
  return timing;
}

}  // namespace capture
